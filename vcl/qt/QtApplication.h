// Qt's application object, started so that a platform that cannot start is told in one line.
#pragma once

#include <QApplication>

#include <memory>

// The program's name, as messages on stderr begin with it.
const char* ProgramName();

// Starts Qt's application with the accessibility bridge always on; without a platform, says
// on stderr in one line why, after what else Qt said, and exits with a failure status.
std::unique_ptr<QApplication> StartQtApplication();
