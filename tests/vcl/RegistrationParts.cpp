// A component or form class with a part of its registration left out, one case per macro, for
// the compiler to refuse; with REGISTRATION_COMPLETE, every part is there and it compiles.
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#if defined(REGISTRATION_COMPLETE)
class TPanel : public TComponentClassOf<TPanel, TWinControl, "TPanel"> {
public:
    // Declared without a body, which is enough here because each case is settled by compiling,
    // before linking.
    explicit TPanel(TComponent* AOwner);
    static TPropertiesOf<TPanel> DescribedProperties() { return {}; }
};
class TPanelForm : public TFormClassOf<TPanelForm, "TPanelForm", "Panel.dfm"> {
public:
    using TFormClassOf::TFormClassOf;
    TPublishedMembers Published() override { return {}; }
};
#elif defined(WITHOUT_PROPERTIES)
class TPanel : public TComponentClassOf<TPanel, TWinControl, "TPanel"> {
public:
    explicit TPanel(TComponent* AOwner);
};
#elif defined(WITH_THE_BASES_PROPERTIES)
// Like the case before, this declares no DescribedProperties, but with TButton as base, a lookup
// through TPanel can find an inherited one.
class TPanel : public TComponentClassOf<TPanel, TButton, "TPanel"> {
public:
    explicit TPanel(TComponent* AOwner);
};
#elif defined(FORM_WITHOUT_PUBLISHED_MEMBERS)
class TPanelForm : public TFormClassOf<TPanelForm, "TPanelForm", "Panel.dfm"> {
public:
    using TFormClassOf::TFormClassOf;
};
#elif defined(FORM_SUBCLASS_WITHOUT_ITS_CLASS)
class TBaseForm : public TFormClassOf<TBaseForm, "TBaseForm", "Base.dfm"> {
public:
    using TFormClassOf::TFormClassOf;
    TPublishedMembers Published() override { return {}; }
};
// Deriving from TBaseForm directly passes down its Published and its registration, so the
// inherited names are "TBaseForm" and "Base.dfm".
class TPanelForm : public TBaseForm {
public:
    using TBaseForm::TBaseForm;
};
#else
#error "name the case to compile"
#endif

#if !defined(FORM_WITHOUT_PUBLISHED_MEMBERS) && !defined(FORM_SUBCLASS_WITHOUT_ITS_CLASS)
// Members of a class template are instantiated only when used, so the TPanel cases need this use
// of Class; the guard drops it where no TPanel is declared.
const TComponentClass& PanelClass()
{
    return TPanel::Class;
}
#endif

#if !defined(WITHOUT_PROPERTIES) && !defined(WITH_THE_BASES_PROPERTIES)
void CreatePanelForm()
{
    // The pointer's type, not its null value, tells CreateForm which form class is meant.
    TPanelForm* form = nullptr;
    Application->CreateForm(form);
}
#endif
