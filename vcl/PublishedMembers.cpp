/*
 * Finds a form's handler by the name that a property gives, for THandlerLookup::Find to check its
 * signature; the first match wins, and none throws EPropertyError.
 */
#include "vcl/PublishedMembers.h"

#include <algorithm>

const TAnyEvent& THandlerLookup::FindByName(const TDfmProperty& property) const
{
    const String& name = AsIdentifier(property);
    const auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                    [&name](const TPublishedHandler& handler) { return handler.Name == name; });
    if (found == handlers_.end())
        throw EPropertyError("the form has no handler '" + name + "' for " + property.Name);
    return found->Handler;
}
