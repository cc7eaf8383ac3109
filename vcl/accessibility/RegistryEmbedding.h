// The AT-SPI registry lists on its desktop the applications that embedded themselves in it, and
// a registry that starts anew lists none. Qt's bridge embeds the application once, as it joins
// the accessibility bus (Qt 6.4 and 6.8); GTK's embeds it again in every new registry. Without
// that, a registry restarted while the program runs never shows it to a screen reader.
#pragma once

class QDBusConnection;

// Embeds the application on bus, the connection of Qt's bridge, in each registry that owns the
// registry's name from now on, for as long as the application lives. Once per application.
void EmbedInEachNewRegistry(const QDBusConnection& bus);
