// What screen readers see of the string grid: a table of text cells, each with its position.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory for the grid's widget; installed with QAccessible::installFactory.
QAccessibleInterface* CreateGridAccessible(const QString& className, QObject* object);
