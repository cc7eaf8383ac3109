#include "vcl/accessibility/RegistryEmbedding.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

Q_LOGGING_CATEGORY(lcRegistryEmbedding, "mrizkovka.accessibility.registry")

namespace {

const QString RegistryName = QStringLiteral("org.a11y.atspi.Registry");
// The registry's desktop, and the application's own root, where Qt's adaptor answers for it.
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// A registry that does not answer is given up on, not waited for.
constexpr int EmbedTimeoutMs = 2000;
// What of a registry's error message is written out: any process can take the registry's name.
constexpr qsizetype ShownErrorLength = 200;

// Follows the owner of the registry's name, and embeds the application in each new one.
class RegistryWatch final : public QObject {
public:
    RegistryWatch(const QDBusConnection& bus, QObject* parent)
        : QObject(parent), bus_(bus), owners_(RegistryName, bus, QDBusServiceWatcher::WatchForOwnerChange)
    {
        connect(&owners_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString& name, const QString&, const QString& owner) {
                    if (name == RegistryName && !owner.isEmpty())
                        Embed(owner);
                });
    }

private:
    // Calls the registry by its unique name, so that the call reaches the registry that was
    // announced, and starts none. One call at a time: a newer registry replaces the wait for
    // an older one's answer.
    void Embed(const QString& registry)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(registry, RootPath, QStringLiteral("org.a11y.atspi.Socket"),
                                                           QStringLiteral("Embed"));
        QDBusArgument plug;
        plug.beginStructure();
        plug << bus_.baseService() << QDBusObjectPath(RootPath);
        plug.endStructure();
        call << QVariant::fromValue(plug);
        pending_ = std::make_unique<QDBusPendingCallWatcher>(bus_.asyncCall(call, EmbedTimeoutMs));
        connect(pending_.get(), &QDBusPendingCallWatcher::finished, this,
                [this, registry](QDBusPendingCallWatcher* answer) { Answered(registry, *answer); });
    }

    // The registry answers with its desktop's reference, (so); anything else is reported.
    void Answered(const QString& registry, const QDBusPendingCallWatcher& answer)
    {
        const QDBusMessage reply = answer.reply();
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCWarning(lcRegistryEmbedding, "The AT-SPI registry %s did not take the application: %s: %s",
                      qUtf8Printable(registry), qUtf8Printable(reply.errorName()),
                      qUtf8Printable(reply.errorMessage().left(ShownErrorLength)));
        else if (reply.signature() != QLatin1String("(so)"))
            qCWarning(lcRegistryEmbedding,
                      "The AT-SPI registry %s answered the application's embedding with (%s), not (so)",
                      qUtf8Printable(registry), qUtf8Printable(reply.signature()));
        // Deleted once its signal has returned.
        pending_.release()->deleteLater();
    }

    QDBusConnection bus_;
    QDBusServiceWatcher owners_;
    std::unique_ptr<QDBusPendingCallWatcher> pending_;
};

} // namespace

void EmbedInEachNewRegistry(const QDBusConnection& bus)
{
    static QPointer<RegistryWatch> watch;
    if (!watch)
        watch = new RegistryWatch(bus, QCoreApplication::instance()); // the application owns it
}
