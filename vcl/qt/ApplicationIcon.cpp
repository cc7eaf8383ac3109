#include "vcl/qt/ApplicationIcon.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QWindow>

namespace {

// The files are read as PNG without format detection, which would load every image format
// plugin.
QIcon IconFromResource(const QString& folder)
{
    QIcon icon;
    // Name filters would be wildcards, compiled to a regular expression.
    QDirIterator files(":/" + folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (!file.endsWith(QLatin1String(".png")))
            continue;
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

bool AnyWindowExposed()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isExposed())
            return true;
    return false;
}

// Watches the application's events for the first exposure of a window. Qt draws and flushes
// an exposed window before it returns to the event loop, where the posted setting runs.
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(const QString& folder) : QObject(QCoreApplication::instance()), folder_(folder)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType() && !posted_) {
            posted_ = true;
            QMetaObject::invokeMethod(this, &IconAfterFirstFrame::Apply, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Apply()
    {
        QGuiApplication::setWindowIcon(IconFromResource(folder_));
        deleteLater();
    }

    QString folder_;
    bool posted_ = false;
};

// The one watcher, owned by the application; a later folder replaces an earlier one's.
QPointer<IconAfterFirstFrame>& Pending()
{
    static QPointer<IconAfterFirstFrame> pending;
    return pending;
}

} // namespace

void SetIconAfterFirstFrame(const QString& folder)
{
    delete Pending().data();
    if (AnyWindowExposed())
        QGuiApplication::setWindowIcon(IconFromResource(folder));
    else
        Pending() = new IconAfterFirstFrame(folder);
}
