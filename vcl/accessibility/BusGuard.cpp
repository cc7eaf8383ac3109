#include "vcl/accessibility/BusGuard.h"

#include "vcl/accessibility/AccessibleText.h"
#include "vcl/accessibility/RegistryEmbedding.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QXmlStreamReader>

#include <optional>

Q_LOGGING_CATEGORY(lcBusGuard, "mrizkovka.accessibility.guard")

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

// What Qt's adaptor serves for one object, read from its own introspection, so that it is what
// the Qt that runs serves: the interfaces, each method's in-signature, and each property's type
// and access, all by "interface.member".
struct Served {
    struct Property {
        QString Type;
        bool Writable = false;
    };
    QSet<QString> Interfaces;
    QHash<QString, QString> Methods;
    QHash<QString, Property> Properties;
};

Served Parse(const QString& introspection)
{
    Served served;
    // The adaptor gives its interfaces' elements; the bus puts them in one node.
    QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
    QString interface, method, in;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const QStringView name = xml.name();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString named = attributes.value(QLatin1String("name")).toString();
            if (name == QLatin1String("interface")) {
                interface = named;
                served.Interfaces.insert(interface);
            } else if (name == QLatin1String("method")) {
                method = named;
                in.clear();
            } else if (name == QLatin1String("arg") && !method.isEmpty()
                       && attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
                in += attributes.value(QLatin1String("type"));
            } else if (name == QLatin1String("property")) {
                served.Properties.insert(interface + QLatin1Char('.') + named,
                                         {attributes.value(QLatin1String("type")).toString(),
                                          attributes.value(QLatin1String("access")).contains(QLatin1String("write"))});
            }
        } else if (token == QXmlStreamReader::EndElement && name == QLatin1String("method")) {
            served.Methods.insert(interface + QLatin1Char('.') + method, in);
            method.clear();
        }
    }
    return served;
}

// The kind of an object, as Qt's adaptor tells kinds apart in its introspection (read from
// Qt 6.4; the sanitized build checks it against the Qt that runs): its role, whether the
// adaptor takes it for a component (a widget, an item of a list, table or tree, or anything
// with a place on screen), and which of Qt's interfaces it has. None of them changes while the
// object lives, and each is asked for without building any text.
struct Kind {
    QAccessible::Role Role = QAccessible::NoRole;
    bool Component = false;
    uint Interfaces = 0;
    friend bool operator==(const Kind&, const Kind&) = default;
};

size_t qHash(const Kind& kind, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(kind.Role), kind.Component, kind.Interfaces);
}

Kind KindOf(QAccessibleInterface& object)
{
    static constexpr QAccessible::InterfaceType Types[] = {
        QAccessible::TextInterface,  QAccessible::EditableTextInterface, QAccessible::ValueInterface,
        QAccessible::ActionInterface, QAccessible::ImageInterface,       QAccessible::TableInterface,
        QAccessible::TableCellInterface, QAccessible::HyperlinkInterface,
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QAccessible::SelectionInterface,
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessible::AttributesInterface,
#endif
    };
    Kind kind;
    kind.Role = object.role();
    uint bit = 1;
    for (const QAccessible::InterfaceType type : Types) {
        if (object.interface_cast(type))
            kind.Interfaces |= bit;
        bit <<= 1;
    }
    const QObject* backing = object.object();
    kind.Component = (backing && backing->isWidgetType()) || kind.Role == QAccessible::ListItem
                     || kind.Role == QAccessible::Cell || kind.Role == QAccessible::TreeItem
                     || kind.Role == QAccessible::Row || !object.rect().isEmpty();
    return kind;
}

// What the adaptor serves, per kind of object: a handful of kinds, each read from the
// adaptor's introspection of its first object, so that a call of any name costs a lookup, not
// the adaptor's text.
class Catalogue {
public:
    const Served& For(const QString& path, QAccessibleInterface& object, QDBusVirtualObject& adaptor)
    {
        const Kind kind = KindOf(object);
        auto found = served_.constFind(kind);
        if (found == served_.constEnd()) {
            const QString introspection = adaptor.introspect(path);
            found = served_.insert(kind, {introspection, Parse(introspection)});
            if (found->What.Methods.isEmpty() && !warnedEmpty_) {
                warnedEmpty_ = true;
                qCWarning(lcBusGuard, "Qt's accessibility adaptor lists no method for %s: every call to it is refused",
                          qUtf8Printable(path));
            }
        }
#ifdef MRIZKOVKA_SELF_CHECKS
        // The sanitized build, which every test runs in, checks that kinds tell apart what the
        // adaptor does.
        else if (adaptor.introspect(path) != found->Introspection)
            qCWarning(lcBusGuard, "The adaptor serves %s otherwise than another object of its kind",
                      qUtf8Printable(path));
#endif
        return found->What;
    }

private:
    struct Entry {
        QString Introspection;
        Served What;
    };
    QHash<Kind, Entry> served_;
    bool warnedEmpty_ = false;
};

// Methods that Qt's adaptor answers, reading no argument, though its introspection leaves them
// out (Qt 6.4 and 6.8); Orca asks every object for its interfaces.
const QHash<QString, QString> UnlistedMethods{
    {QStringLiteral("org.a11y.atspi.Accessible.GetInterfaces"), QString()},
};

// The standard interfaces of a D-Bus object, with the in-signatures of their methods.
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QHash<QString, QString> PropertiesMethods{
    {QStringLiteral("Get"), QStringLiteral("ss")},
    {QStringLiteral("Set"), QStringLiteral("ssv")},
    {QStringLiteral("GetAll"), QStringLiteral("s")},
};
const QString IntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString PeerInterface = QStringLiteral("org.freedesktop.DBus.Peer");
const QString ApplicationInterface = QStringLiteral("org.a11y.atspi.Application");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

// The Accessible interface's properties that Qt's adaptor reads from the object alone, answered
// as it answers them (Qt 6.4 and 6.8) but without its second walk through the object's path and
// its chains of names: a screen reader reads names many times over for each step it speaks.
std::optional<QDBusMessage> ObjectProperty(const QDBusMessage& message, const QString& name, QAccessibleInterface& object)
{
    if (name == QLatin1String("Name"))
        return message.createReply(QVariant::fromValue(QDBusVariant(object.text(QAccessible::Name))));
    if (name == QLatin1String("Description"))
        return message.createReply(QVariant::fromValue(QDBusVariant(object.text(QAccessible::Description))));
    if (name == QLatin1String("ChildCount"))
        return message.createReply(QVariant::fromValue(QDBusVariant(object.childCount())));
    return std::nullopt;
}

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
        const bool handled = adaptor_.handleMessage(message, connection);
        // Qt's adaptor takes the application's id and sends no reply (Qt 6.4 and 6.8).
        if (handled && message.interface() == PropertiesInterface && message.member() == QLatin1String("Set")
            && message.arguments().at(0).toString() == ApplicationInterface && message.isReplyRequired())
            connection.send(message.createReply());
        return handled;
    }

private:
    // The guard's own answer to a call, or nothing when Qt's adaptor can take it. Qt's adaptor
    // reads every argument by position and type, unchecked, and turns a property's name into a
    // method that may read more (Qt 6.4 and 6.8): only what its introspection lists, with the
    // arguments listed, reaches it.
    std::optional<QDBusMessage> Answer(const QDBusMessage& message, const QDBusConnection& connection)
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return std::nullopt;
        const QString interface = message.interface();
        const QString member = message.member();
        // Introspection and the peer's ping, which Qt's bus library answers itself.
        if (interface == IntrospectableInterface || interface == PeerInterface) {
            if (!message.signature().isEmpty())
                return WrongArguments(message, QString());
            return std::nullopt;
        }
        QAccessibleInterface* object = InterfaceAt(message.path());
        if (!object)
            return Refuse(message, QDBusError::UnknownObject, QStringLiteral("no object at %1").arg(message.path()));
        const Served& served = catalogue_.For(message.path(), *object, adaptor_);
        if (interface == PropertiesInterface)
            return PropertyAnswer(message, served, *object);
        if (!served.Interfaces.contains(interface) || !HasInterface(*object, interface))
            return NoInterface(message, interface);
        const QString key = interface + QLatin1Char('.') + member;
        auto expected = served.Methods.constFind(key);
        if (expected == served.Methods.constEnd()) {
            expected = UnlistedMethods.constFind(key);
            if (expected == UnlistedMethods.constEnd())
                return NoMethod(message);
        }
        if (*expected != message.signature())
            return WrongArguments(message, *expected);
        if (interface == QLatin1String("org.a11y.atspi.Table"))
            return TableAnswer(message, connection, *object->tableInterface());
        if (interface == QLatin1String("org.a11y.atspi.Text"))
            return TextAnswer(message, *object);
        if (interface == QLatin1String("org.a11y.atspi.EditableText"))
            return EditableTextAnswer(message, *object);
        if (interface == QLatin1String("org.a11y.atspi.Action"))
            return ActionAnswer(message, *object);
        return std::nullopt;
    }

    static QDBusMessage Refuse(const QDBusMessage& message, QDBusError::ErrorType error, const QString& why)
    {
        return message.createErrorReply(error, why);
    }
    static QDBusMessage NoInterface(const QDBusMessage& message, const QString& interface)
    {
        return Refuse(message, QDBusError::UnknownInterface, QStringLiteral("the object has no %1 interface").arg(interface));
    }
    static QDBusMessage NoMethod(const QDBusMessage& message)
    {
        return Refuse(message, QDBusError::UnknownMethod,
                      QStringLiteral("%1 has no method %2").arg(message.interface(), message.member()));
    }
    static QDBusMessage WrongArguments(const QDBusMessage& message, const QString& expected)
    {
        return Refuse(message, QDBusError::InvalidArgs,
                      QStringLiteral("%1 takes (%2), not (%3)").arg(message.member(), expected, message.signature()));
    }

    // A property is read or written only when the object's introspection lists it, as listed.
    static std::optional<QDBusMessage> PropertyAnswer(const QDBusMessage& message, const Served& served,
                                                      QAccessibleInterface& object)
    {
        const QString member = message.member();
        const auto expected = PropertiesMethods.constFind(member);
        if (expected == PropertiesMethods.constEnd())
            return NoMethod(message);
        if (*expected != message.signature())
            return WrongArguments(message, *expected);
        const QVariantList arguments = message.arguments();
        const QString interface = arguments.at(0).toString();
        if (!served.Interfaces.contains(interface) || !HasInterface(object, interface))
            return NoInterface(message, interface);
        // Qt's adaptor has no GetAll: it would read a property name that the call does not have.
        if (member == QLatin1String("GetAll"))
            return Refuse(message, QDBusError::NotSupported, QStringLiteral("ask for each property by name"));
        const QString name = arguments.at(1).toString();
        const auto property = served.Properties.constFind(interface + QLatin1Char('.') + name);
        if (property == served.Properties.constEnd())
            return Refuse(message, QDBusError::UnknownProperty, QStringLiteral("%1 has no property %2").arg(interface, name));
        if (member == QLatin1String("Get"))
            return interface == AccessibleInterface ? ObjectProperty(message, name, object) : std::nullopt;
        if (!property->Writable)
            return Refuse(message, QDBusError::PropertyReadOnly, QStringLiteral("%1 is read-only").arg(name));
        const QDBusVariant value = qvariant_cast<QDBusVariant>(arguments.at(2));
        if (QLatin1String(QDBusMetaType::typeToSignature(value.variant().metaType())) != property->Type)
            return Refuse(message, QDBusError::InvalidArgs, QStringLiteral("%1 is of type %2").arg(name, property->Type));
        return std::nullopt;
    }

    // Qt's adaptor uses the cell at a row and column, or at an index, without asking whether
    // there is one (Qt 6.4 in every such call, 6.8 still in the extents and the row header): out
    // of the table, the guard gives the interface's answer for none.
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

    // Qt's adaptor walks a range offset by offset, however long, and leaves bounded ranges
    // unanswered (Qt 6.4 and 6.8); Qt 6.4's gives a character as its first byte.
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

    // Qt's adaptor leaves a call for an action that the object lacks unhandled, and Qt's bus
    // library answers it as a call to an object that does not exist (Qt 6.4 and 6.8).
    static std::optional<QDBusMessage> ActionAnswer(const QDBusMessage& message, QAccessibleInterface& object)
    {
        if (message.signature() != QLatin1String("i")) // the calls that take an action's index
            return std::nullopt;
        const int index = message.arguments().at(0).toInt();
        const qsizetype actions = ActionCount(object);
        if (index >= 0 && index < actions)
            return std::nullopt;
        return Refuse(message, QDBusError::InvalidArgs,
                      QStringLiteral("the object has no action %1; it has %2").arg(index).arg(actions));
    }

    // The actions that Qt's adaptor offers: the object's own, and increasing and decreasing a
    // value, where the object has one.
    static qsizetype ActionCount(QAccessibleInterface& object)
    {
        QStringList names;
        if (QAccessibleActionInterface* actions = object.actionInterface())
            names = actions->actionNames();
        if (object.valueInterface())
            for (const QString& action : {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()})
                if (!names.contains(action))
                    names << action;
        return names.size();
    }

    QDBusVirtualObject& adaptor_;
    Catalogue catalogue_;
};

// Qt's offscreen and minimal platforms have no bridge to AT-SPI: there is nothing to guard.
bool PlatformHasBridge()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Puts a guard in front of whatever Qt has registered on the bus, unless it is one already. The
// guard relies on Qt's private choices: the connection's name, the adaptor's path, and that the
// adaptor is registered once accessibility is on; where one of them fails, it says so.
void GuardRegisteredAdaptor()
{
    const bool expected = QAccessible::isActive() && PlatformHasBridge();
    QDBusConnection bus(BusName);
    if (!bus.isConnected()) {
        if (expected)
            qCWarning(lcBusGuard, "Accessibility is on, but there is no accessibility bus connection named \"%s\": "
                                  "the bus is not guarded", qUtf8Printable(BusName));
        return;
    }
    auto* adaptor = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(AccessiblePath));
    if (!adaptor) {
        if (expected)
            qCWarning(lcBusGuard, "Accessibility is on, but no adaptor answers at %s: the bus is not guarded",
                      qUtf8Printable(AccessiblePath));
        return;
    }
    // Qt's bridge has embedded the application in the registry that runs now; a registry
    // started later would not list it.
    EmbedInEachNewRegistry(bus);
    if (dynamic_cast<Guard*>(adaptor))
        return;
    // The types of the guard's own answers, registered when there is a bus to answer on.
    static const bool registered = (qDBusRegisterMetaType<BoundedRange>(), qDBusRegisterMetaType<QList<BoundedRange>>(), true);
    static_cast<void>(registered);
    bus.unregisterObject(AccessiblePath, QDBusConnection::UnregisterNode);
    auto* guard = new Guard(*adaptor); // a child of the adaptor, which Qt's bridge owns
    if (!bus.registerVirtualObject(AccessiblePath, guard, QDBusConnection::SubPath)) {
        delete guard;
        bus.registerVirtualObject(AccessiblePath, adaptor, QDBusConnection::SubPath);
        qCWarning(lcBusGuard, "The accessibility bus guard could not take the adaptor's place");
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
    static BusJoinedObserver observer; // outlives the application, which removes no observer
    static const bool installed = (QAccessible::installActivationObserver(&observer), true);
    static_cast<void>(installed);
    // Qt's bridge joins the bus as the event loop runs, and the observer guards it then; one
    // that has joined already is guarded now. Asking Qt whether accessibility is active would
    // make the bridge here, before any widget does.
    if (QDBusConnection(BusName).isConnected())
        GuardRegisteredAdaptor();
}
