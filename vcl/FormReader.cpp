#include "vcl/FormReader.h"

#include "vcl/Grids.h"
#include "vcl/QtSupport.h"
#include "vcl/StdCtrls.h"

#include <QFile>

#include <map>
#include <set>

namespace {

// The classes a description may create, each a control placed on the form.
struct ControlClass {
    std::string_view Name;
    TControl* (*Create)(TComponent* owner);
};

template <class T>
TControl* CreateControl(TComponent* owner)
{
    return new T(owner);
}

constexpr ControlClass ControlClasses[] = {
    {TLabel::StaticClassName, &CreateControl<TLabel>},
    {TButton::StaticClassName, &CreateControl<TButton>},
    {TStringGrid::StaticClassName, &CreateControl<TStringGrid>},
};

const ControlClass* FindControlClass(std::string_view name)
{
    for (const ControlClass& controlClass : ControlClasses)
        if (controlClass.Name == name)
            return &controlClass;
    return nullptr;
}

class Handlers : public THandlerLookup {
public:
    explicit Handlers(const std::vector<TPublishedHandler>& handlers)
    {
        for (const TPublishedHandler& handler : handlers)
            byName_.emplace(handler.Name, &handler.Handler);
    }

    TNotifyEvent NotifyEvent(const TDfmProperty& property) const override
    {
        return Find<TNotifyEvent>(property, "(Sender)");
    }

    TMouseEvent MouseEvent(const TDfmProperty& property) const override
    {
        return Find<TMouseEvent>(property, "(Sender, Button, Shift, X, Y)");
    }

private:
    template <class Event>
    Event Find(const TDfmProperty& property, const char* signature) const
    {
        const String& name = AsIdentifier(property);
        const auto found = byName_.find(name);
        if (found == byName_.end())
            throw EPropertyError("the form has no handler '" + name + "' for " + property.Name);
        if (const Event* event = std::get_if<Event>(found->second))
            return *event;
        throw EPropertyError("handler '" + name + "' does not fit " + property.Name
                             + ", which takes " + signature);
    }

    std::map<String, const std::variant<TNotifyEvent, TMouseEvent>*, std::less<>> byName_;
};

class Reader {
public:
    Reader(TForm& form, const TPublishedMembers& members)
        : form_(form), members_(members), handlers_(members.Handlers)
    {
    }

    void Read(const TDfmObject& root)
    {
        if (root.ClassName != form_.ClassName())
            Problem(root.Line, "the description is of class " + root.ClassName + ", the form is "
                                   + String(form_.ClassName()));
        form_.Name = root.Name;
        ReadProperties(form_, root);
        for (const TDfmObject& child : root.Children)
            CreateChild(child);
        BindFields(root);
        // The form's settings first: controls with ParentFont take its font.
        CallLoaded(form_, root.Line);
        for (const auto& [control, line] : created_)
            CallLoaded(*control, line);
    }

    std::vector<TFormReadProblem>& Problems() { return problems_; }

private:
    void Problem(int line, String message) { problems_.push_back({line, std::move(message)}); }

    void ReadProperties(TComponent& component, const TDfmObject& object)
    {
        std::set<String, std::less<>> seen;
        for (const TDfmProperty& property : object.Properties) {
            if (!seen.insert(property.Name).second) {
                Problem(property.Line, "property '" + property.Name + "' is set twice");
                continue;
            }
            try {
                component.ReadProperty(property, handlers_);
            } catch (const EPropertyError& error) {
                Problem(property.Line, error.what());
            }
        }
    }

    void CreateChild(const TDfmObject& object)
    {
        const ControlClass* controlClass = FindControlClass(object.ClassName);
        if (!controlClass) {
            Problem(object.Line, "unknown class " + object.ClassName);
            return;
        }
        if (!object.Children.empty())
            Problem(object.Children.front().Line,
                    object.ClassName + " '" + object.Name + "' cannot hold other controls");
        if (object.Name == form_.Name || byName_.contains(object.Name)) {
            Problem(object.Line, "a second object is named '" + object.Name + "'");
            return;
        }
        TControl* control = controlClass->Create(&form_);
        control->Name = object.Name;
        control->SetParent(&form_);
        byName_.emplace(object.Name, std::make_pair(control, object.Line));
        created_.emplace_back(control, object.Line);
        ReadProperties(*control, object);
    }

    // Every field of the form class gets the object of its name, of its class.
    void BindFields(const TDfmObject& root)
    {
        for (const TPublishedField& field : members_.Fields) {
            const auto found = byName_.find(field.Name);
            if (found == byName_.end()) {
                Problem(root.Line, "field '" + field.Name + "' (" + String(field.ClassName)
                                       + ") has no object in the description");
                continue;
            }
            const auto [component, line] = found->second;
            if (!field.Assign(component))
                Problem(line, "object '" + field.Name + "' is a " + String(component->ClassName())
                                  + ", but the field is declared as " + String(field.ClassName));
        }
    }

    void CallLoaded(TComponent& component, int line)
    {
        try {
            component.Loaded();
        } catch (const EPropertyError& error) {
            Problem(line, String(component.ClassName()) + " '" + component.Name + "': " + error.what());
        }
    }

    TForm& form_;
    const TPublishedMembers& members_;
    Handlers handlers_;
    std::map<String, std::pair<TComponent*, int>, std::less<>> byName_;
    std::vector<std::pair<TComponent*, int>> created_;
    std::vector<TFormReadProblem> problems_;
};

} // namespace

void ReadFormDescription(TForm& form, const TPublishedMembers& members, std::string_view text,
                         const String& fileName)
{
    const TDfmObject root = ParseFormDescription(text, fileName);
    Reader reader(form, members);
    reader.Read(root);
    if (!reader.Problems().empty())
        throw EFormReadError(fileName, std::move(reader.Problems()));
}

void ReadFormResource(TForm& form, const TPublishedMembers& members)
{
    QFile file(":/forms/" + ToQString(members.DescriptionFile));
    if (!file.open(QIODevice::ReadOnly))
        throw EFormReadError(members.DescriptionFile,
                             {{0, "no such form description is compiled into the program"}});
    const QByteArray text = file.readAll();
    ReadFormDescription(form, members, std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                        members.DescriptionFile);
}
