/*
 * Turns a parsed form description into live controls on an existing form. ReadFormResource fetches
 * the text and hands it to ReadFormDescription, which parses it and runs one Reader over the tree.
 * The Reader sets the form's properties, creates the controls, fills the form class's fields from
 * them by name and then calls Loaded, in that order, since the later steps use what the earlier
 * ones left behind. What does not fit is collected in problems_ while reading goes on, so that one
 * EFormReadError can report it together at the end.
 */
#include "vcl/FormReader.h"

#include "vcl/qt/QtConversions.h"

#include <QFile>

#include <map>
#include <set>

namespace {

class Reader {
public:
    Reader(TWinControl& form, const TPublishedMembers& members)
        : form_(form), members_(members), handlers_(members.Handlers)
    {
    }

    void Read(const TDfmObject& root)
    {
        if (root.ClassName != form_.ClassName())
            Problem(root.Line, "the description is of class " + root.ClassName + ", the form is "
                                   + String(form_.ClassName()));
        // The name has to be set before the children are created: CreateChild refuses a child that
        // bears the form's name.
        form_.Name = root.Name;
        loading_.Add(form_);
        ReadProperties(form_, root);
        for (const TDfmObject& child : root.Children)
            CreateChild(child);
        const bool bound = BindFields(root);
        loading_.End();
        // The form's settings first: controls with ParentFont take its font. A form whose
        // fields are not all bound is not loaded: its Loaded may use them.
        if (bound)
            CallLoaded(form_, root.Line);
        // created_ keeps the order of the description, which byName_, sorted by name, would lose.
        // The controls are told even when a field is unbound.
        for (const auto& [control, line] : created_)
            CallLoaded(*control, line);
    }

    std::vector<TFormReadProblem>& Problems() { return problems_; }

private:
    void Problem(int line, String message) { problems_.push_back({line, std::move(message)}); }

    void ReadProperties(TComponent& component, const TDfmObject& object)
    {
        // The first setting of a property wins. A name counts as seen even if its value was
        // refused, so a repeat is reported, not tried.
        std::set<String, std::less<>> seen;
        for (const TDfmProperty& property : object.Properties) {
            if (!seen.insert(property.Name).second) {
                Problem(property.Line, "property '" + property.Name + "' is set twice");
                continue;
            }
            const TPropertyInfo* info = component.ClassType().FindProperty(property.Name);
            if (!info) {
                Problem(property.Line, String(component.ClassName()) + " has no property '" + property.Name + "'");
                continue;
            }
            try {
                info->Set(component, property, handlers_);
            } catch (const EPropertyError& error) {
                Problem(property.Line, error.what());
            }
        }
    }

    void CreateChild(const TDfmObject& object)
    {
        const TComponentClass* type = TComponentClass::Find(object.ClassName);
        if (!type) {
            Problem(object.Line, "unknown class " + object.ClassName);
            return;
        }
        if (!type->InheritsFrom(TControl::Class)) {
            Problem(object.Line, object.ClassName + " is no control and cannot be placed on a form");
            return;
        }
        // Nested objects are not created. One problem on the first of them stands for all, and the
        // object itself is still placed.
        if (!object.Children.empty())
            Problem(object.Children.front().Line,
                    object.ClassName + " '" + object.Name + "' cannot hold other controls");
        if (object.Name == form_.Name || byName_.contains(object.Name)) {
            Problem(object.Line, "a second object is named '" + object.Name + "'");
            return;
        }
        // The cast relies on the TControl check above. The form is passed as owner, so the Reader
        // keeps bare pointers and frees nothing.
        auto* control = static_cast<TControl*>(type->Creator()(&form_));
        control->Name = object.Name;
        control->SetParent(&form_);
        // Registered before its properties are read: a control with a bad property still binds to
        // its field and causes no second problem there.
        byName_.emplace(object.Name, std::make_pair(control, object.Line));
        created_.emplace_back(control, object.Line);
        loading_.Add(*control);
        ReadProperties(*control, object);
    }

    // Every field of the form class gets the object of its name, of its class; false when one
    // does not.
    bool BindFields(const TDfmObject& root)
    {
        // Compared with the count at the end, so that earlier problems with properties do not by
        // themselves make the result false.
        const std::size_t problemsBefore = problems_.size();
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
        return problems_.size() == problemsBefore;
    }

    void CallLoaded(TComponent& component, int line)
    {
        // Loaded may refuse a value that was accepted when it was set; that becomes a problem on
        // the object's line. Exceptions of other types pass through and end the reading.
        try {
            component.Loaded();
        } catch (const EPropertyError& error) {
            Problem(line, String(component.ClassName()) + " '" + component.Name + "': " + error.what());
        }
    }

    TWinControl& form_;
    // Held by reference: the caller's object must outlive the Reader.
    const TPublishedMembers& members_;
    THandlerLookup handlers_;
    std::map<String, std::pair<TComponent*, int>, std::less<>> byName_;
    std::vector<std::pair<TComponent*, int>> created_;
    std::vector<TFormReadProblem> problems_;
    TLoadingPhase loading_;
};

} // namespace

void ReadFormDescription(TWinControl& form, const TPublishedMembers& members, std::string_view text,
                         const String& fileName)
{
    const TDfmObject root = ParseFormDescription(text, fileName);
    Reader reader(form, members);
    reader.Read(root);
    // The form is already partly built when this throws. Getting rid of it is up to the caller, as
    // TApplication::CreateForm does.
    if (!reader.Problems().empty())
        throw EFormReadError(fileName, std::move(reader.Problems()));
}

void ReadFormResource(TWinControl& form, std::string_view resource, const TPublishedMembers& members)
{
    const String name(resource);
    QFile file(":/" + ToQString(name));
    if (!file.open(QIODevice::ReadOnly))
        throw EFormReadError(name, {{0, "no such form description is compiled into the program"}});
    // The view passed on borrows these bytes, so text has to live until the call returns.
    const QByteArray text = file.readAll();
    ReadFormDescription(form, members, std::string_view(text.constData(), static_cast<std::size_t>(text.size())), name);
}
