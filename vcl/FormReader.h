// Builds a form from its description: creates the components by class name, sets their
// properties, binds the form's handlers and fields by name.
#pragma once

#include "vcl/Controls.h"

// Reads the description compiled into the program under the name resource.
void ReadFormResource(TWinControl& form, std::string_view resource, const TPublishedMembers& members);

// Reads a description from text; fileName names it in errors. Throws EFormReadError listing
// every problem found.
void ReadFormDescription(TWinControl& form, const TPublishedMembers& members, std::string_view text,
                         const String& fileName);
