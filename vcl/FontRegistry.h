// Makes the fonts the forms name available to Qt where fontconfig does not list them.
#pragma once

void RegisterMissingFonts();
