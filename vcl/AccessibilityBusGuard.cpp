#include "vcl/AccessibilityBusGuard.h"

#include "vcl/AccessibleText.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QXmlStreamReader>

#include <optional>

namespace {

// Where Qt's bridge to AT-SPI keeps its objects: the connection's name and the path under which
// its adaptor answers for every accessible object, by its id ("root" for the application).
const QString BusName = QStringLiteral("a11y");
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString NullPath = QStringLiteral("/org/a11y/atspi/null");

// One range of the Text interface's GetBoundedRanges: offsets, text and attributes.
struct BoundedRange {
    int Start = 0, End = 0;
    QString Text;
    QDBusVariant Attributes;
};

QDBusArgument& operator<<(QDBusArgument& argument, const BoundedRange& range)
{
    argument.beginStructure();
    argument << range.Start << range.End << range.Text << range.Attributes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BoundedRange& range)
{
    argument.beginStructure();
    argument >> range.Start >> range.End >> range.Text >> range.Attributes;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(BoundedRange)

namespace {

// The AT-SPI coordinate types.
enum CoordType : uint { Screen = 0, Window = 1, Parent = 2 };

QVariant ObjectReference(const QDBusConnection& connection, const QString& path)
{
    QDBusArgument reference;
    reference.beginStructure();
    reference << connection.baseService() << QDBusObjectPath(path);
    reference.endStructure();
    return QVariant::fromValue(reference);
}

// The object that a path names, or null.
QAccessibleInterface* InterfaceAt(const QString& path)
{
    if (!path.startsWith(AccessiblePath + QLatin1Char('/')))
        return nullptr;
    const QStringView id = QStringView(path).mid(AccessiblePath.size() + 1);
    if (id == QLatin1String("root"))
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    bool number = false;
    const uint value = id.toUInt(&number);
    QAccessibleInterface* object = number ? QAccessible::accessibleInterface(value) : nullptr;
    return object && object->isValid() ? object : nullptr;
}

// The top-level window that holds object: the last one below the application.
QAccessibleInterface* WindowOf(QAccessibleInterface* object)
{
    constexpr int MaxDepth = 64; // a parent chain that loops ends here
    for (int depth = 0; object && depth < MaxDepth; ++depth) {
        QAccessibleInterface* parent = object->parent();
        if (!parent || parent->role() == QAccessible::Application)
            return object;
        object = parent;
    }
    return object;
}

// A screen rectangle in the coordinates that a client asked for; nothing for an unknown type.
std::optional<QRect> InCoordinates(QAccessibleInterface* object, const QRect& screen, uint coordType)
{
    QAccessibleInterface* origin = nullptr;
    switch (coordType) {
    case Screen:
        return screen;
    case Window:
        origin = WindowOf(object);
        break;
    case Parent:
        origin = object->parent();
        break;
    default:
        return std::nullopt;
    }
    return origin ? screen.translated(-origin->rect().topLeft()) : screen;
}

// The D-Bus signatures of the arguments that Qt's adaptor reads by position, by
// "interface.method". Those of AT-SPI come from the adaptor's own introspection, so that they
// are the ones of the Qt that runs.
class Signatures {
public:
    std::optional<QString> Of(const QDBusMessage& message, QDBusVirtualObject& adaptor)
    {
        const QString key = message.interface() + QLatin1Char('.') + message.member();
        if (!known_.contains(key))
            Learn(adaptor.introspect(message.path()));
        if (const auto found = known_.constFind(key); found != known_.constEnd())
            return *found;
        return std::nullopt;
    }

private:
    void Learn(const QString& introspection)
    {
        // The adaptor gives its interfaces' elements; the bus puts them in one node.
        QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
        QString interface, method, in;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            const QStringView name = xml.name();
            if (token == QXmlStreamReader::StartElement) {
                const QXmlStreamAttributes attributes = xml.attributes();
                if (name == QLatin1String("interface")) {
                    interface = attributes.value(QLatin1String("name")).toString();
                } else if (name == QLatin1String("method")) {
                    method = attributes.value(QLatin1String("name")).toString();
                    in.clear();
                } else if (name == QLatin1String("arg") && !method.isEmpty() &&
                           attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
                    in += attributes.value(QLatin1String("type"));
                }
            } else if (token == QXmlStreamReader::EndElement && name == QLatin1String("method")) {
                known_.insert(interface + QLatin1Char('.') + method, in);
                method.clear();
            }
        }
    }

    // The standard interfaces that the adaptor serves without introspecting them.
    QHash<QString, QString> known_{
        {QStringLiteral("org.freedesktop.DBus.Properties.Get"), QStringLiteral("ss")},
        {QStringLiteral("org.freedesktop.DBus.Properties.GetAll"), QStringLiteral("s")},
        {QStringLiteral("org.freedesktop.DBus.Properties.Set"), QStringLiteral("ssv")},
        {QStringLiteral("org.freedesktop.DBus.Introspectable.Introspect"), QString()},
    };
};

// Whether object has the AT-SPI interface that a call names; true for those that every
// object has, or that Qt's adaptor answers for any object.
bool HasInterface(QAccessibleInterface& object, const QString& interface)
{
    if (interface == QLatin1String("org.a11y.atspi.Table"))
        return object.tableInterface();
    if (interface == QLatin1String("org.a11y.atspi.TableCell"))
        return object.tableCellInterface();
    if (interface == QLatin1String("org.a11y.atspi.Text"))
        return object.textInterface();
    if (interface == QLatin1String("org.a11y.atspi.EditableText"))
        return object.editableTextInterface() && object.textInterface();
    if (interface == QLatin1String("org.a11y.atspi.Value"))
        return object.valueInterface();
    return true;
}

class Guard final : public QDBusVirtualObject {
public:
    // A child of adaptor, so that it never outlives it.
    explicit Guard(QDBusVirtualObject& adaptor) : QDBusVirtualObject(&adaptor), adaptor_(adaptor) {}

    QString introspect(const QString& path) const override { return adaptor_.introspect(path); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (const std::optional<QDBusMessage> answer = Answer(message, connection)) {
            if (message.isReplyRequired())
                connection.send(*answer);
            return true;
        }
        return adaptor_.handleMessage(message, connection);
    }

private:
    // The guard's own answer to a call, or nothing when Qt's adaptor can take it.
    std::optional<QDBusMessage> Answer(const QDBusMessage& message, const QDBusConnection& connection)
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return std::nullopt;
        // Qt's adaptor reads every argument by position and type, unchecked.
        if (const std::optional<QString> expected = signatures_.Of(message, adaptor_);
            expected && *expected != message.signature())
            return message.createErrorReply(QDBusError::InvalidSignature,
                                            QStringLiteral("%1 takes (%2), not (%3)")
                                                .arg(message.member(), *expected, message.signature()));
        QAccessibleInterface* object = InterfaceAt(message.path());
        if (!object)
            return std::nullopt;
        // Qt's adaptor reads a property as its interface's method Get<Name>, and has no GetAll.
        const bool property = message.interface() == QLatin1String("org.freedesktop.DBus.Properties");
        if (property && message.member() == QLatin1String("GetAll"))
            return message.createErrorReply(QDBusError::NotSupported, QStringLiteral("ask for each property by name"));
        const QString interface = property ? message.arguments().value(0).toString() : message.interface();
        if (!HasInterface(*object, interface))
            return message.createErrorReply(QDBusError::UnknownInterface,
                                            QStringLiteral("the object has no %1 interface").arg(interface));
        if (property)
            return std::nullopt;
        if (interface == QLatin1String("org.a11y.atspi.Table"))
            return TableAnswer(message, connection, *object->tableInterface());
        if (interface == QLatin1String("org.a11y.atspi.Text"))
            return TextAnswer(message, *object);
        if (interface == QLatin1String("org.a11y.atspi.EditableText"))
            return EditableTextAnswer(message, *object);
        return std::nullopt;
    }

    // Qt's adaptor uses the cell at a row and column, or at an index, without asking whether
    // there is one: out of the table, the guard gives the interface's answer for none.
    static std::optional<QDBusMessage> TableAnswer(const QDBusMessage& message, const QDBusConnection& bus,
                                                   QAccessibleTableInterface& table)
    {
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        const int rows = table.rowCount(), columns = table.columnCount();
        const auto inRows = [&](int row) { return row >= 0 && row < rows; };
        const auto inColumns = [&](int column) { return column >= 0 && column < columns; };
        const auto argument = [&](int at) { return arguments.value(at).toInt(); };

        if (member == QLatin1String("GetAccessibleAt") || member == QLatin1String("GetIndexAt") ||
            member == QLatin1String("GetRowExtentAt") || member == QLatin1String("GetColumnExtentAt") ||
            member == QLatin1String("IsSelected")) {
            if (inRows(argument(0)) && inColumns(argument(1)))
                return std::nullopt;
            if (member == QLatin1String("GetAccessibleAt"))
                return message.createReply(ObjectReference(bus, NullPath));
            if (member == QLatin1String("GetIndexAt"))
                return message.createReply(-1);
            if (member == QLatin1String("IsSelected"))
                return message.createReply(false);
            return message.createReply(0);
        }
        if (member == QLatin1String("GetRowColumnExtentsAtIndex") || member == QLatin1String("GetRowAtIndex") ||
            member == QLatin1String("GetColumnAtIndex")) {
            const int index = argument(0);
            if (index >= 0 && columns > 0 && index / columns < rows)
                return std::nullopt;
            if (member == QLatin1String("GetRowColumnExtentsAtIndex"))
                return message.createReply(QVariantList{false, -1, -1, 0, 0, false});
            return message.createReply(-1);
        }
        if ((member == QLatin1String("GetRowHeader") && !inRows(argument(0))) ||
            (member == QLatin1String("GetColumnHeader") && !inColumns(argument(0))))
            return message.createReply(ObjectReference(bus, NullPath));
        return std::nullopt;
    }

    // Qt's adaptor walks a range offset by offset, however long, leaves bounded ranges
    // unanswered, and gives a character as its first byte.
    static std::optional<QDBusMessage> TextAnswer(const QDBusMessage& message, QAccessibleInterface& object)
    {
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        QAccessibleTextInterface& text = *object.textInterface();
        if (member == QLatin1String("GetRangeExtents")) {
            const QRect range = TextRangeRect(text, arguments.at(0).toInt(), arguments.at(1).toInt());
            const std::optional<QRect> answer =
                range.isEmpty() ? QRect(-1, -1, 0, 0) : InCoordinates(&object, range, arguments.at(2).toUInt());
            if (!answer)
                return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("unknown coordinate type"));
            return message.createReply(QVariantList{answer->x(), answer->y(), answer->width(), answer->height()});
        }
        if (member == QLatin1String("GetBoundedRanges"))
            return message.createReply(QVariant::fromValue(QList<BoundedRange>()));
        if (member == QLatin1String("GetCharacterAtOffset")) {
            const int offset = arguments.at(0).toInt();
            const QString whole = text.text(0, text.characterCount());
            int character = 0;
            if (offset >= 0 && offset < whole.size()) {
                const QChar at = whole.at(offset);
                character = at.isHighSurrogate() && offset + 1 < whole.size() && whole.at(offset + 1).isLowSurrogate()
                                ? static_cast<int>(QChar::surrogateToUcs4(at, whole.at(offset + 1)))
                                : at.unicode();
            }
            return message.createReply(character);
        }
        return std::nullopt;
    }

    // An object that does not take edits now refuses them, where Qt's adaptor would answer that
    // it took them. A text inserted takes no more characters than it has.
    static std::optional<QDBusMessage> EditableTextAnswer(const QDBusMessage& message, QAccessibleInterface& object)
    {
        const QString member = message.member();
        if (member == QLatin1String("CopyText"))
            return std::nullopt;
        if (!object.state().editable)
            return message.createReply(false);
        QAccessibleEditableTextInterface* editable = object.editableTextInterface();
        if (member == QLatin1String("InsertText") && editable) {
            const QVariantList arguments = message.arguments();
            const QString text = arguments.at(1).toString();
            const int length = arguments.at(2).toInt();
            editable->insertText(arguments.at(0).toInt(), length >= 0 && length < text.size() ? text.left(length) : text);
            return message.createReply(true);
        }
        return std::nullopt;
    }

    QDBusVirtualObject& adaptor_;
    Signatures signatures_;
};

// Puts a guard in front of whatever Qt has registered on the bus, unless it is one already.
void GuardRegisteredAdaptor()
{
    QDBusConnection bus(BusName);
    if (!bus.isConnected())
        return;
    auto* adaptor = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(AccessiblePath));
    if (!adaptor || dynamic_cast<Guard*>(adaptor))
        return;
    bus.unregisterObject(AccessiblePath, QDBusConnection::UnregisterNode);
    auto* guard = new Guard(*adaptor); // a child of the adaptor, which Qt's bridge owns
    if (!bus.registerVirtualObject(AccessiblePath, guard, QDBusConnection::SubPath)) {
        delete guard;
        bus.registerVirtualObject(AccessiblePath, adaptor, QDBusConnection::SubPath);
        qWarning("The accessibility bus guard could not take the adaptor's place");
    }
}

// Qt's bridge turns accessibility on as it joins the bus, and registers its adaptor right after.
class BusJoinedObserver final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QMetaObject::invokeMethod(QCoreApplication::instance(), &GuardRegisteredAdaptor, Qt::QueuedConnection);
    }
};

} // namespace

void GuardAccessibilityBus()
{
    qDBusRegisterMetaType<BoundedRange>();
    qDBusRegisterMetaType<QList<BoundedRange>>();
    static BusJoinedObserver observer; // outlives the application, which removes no observer
    static const bool installed = (QAccessible::installActivationObserver(&observer), true);
    static_cast<void>(installed);
    GuardRegisteredAdaptor();
    observer.accessibilityActiveChanged(QAccessible::isActive());
}
