// Components, their ownership, and the events that handlers are bound to.
#pragma once

#include "vcl/FormDescription.h"
#include "vcl/Sets.h"
#include "vcl/System.h"

#include <functional>
#include <vector>

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// Finds the form's handlers that a description names; throws EPropertyError when the handler
// does not exist or has another signature.
class THandlerLookup {
public:
    virtual TNotifyEvent NotifyEvent(const TDfmProperty& property) const = 0;
    virtual TMouseEvent MouseEvent(const TDfmProperty& property) const = 0;
    virtual ~THandlerLookup() = default;
};

// A component belongs to its owner, which destroys it.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    String Name;
    const std::vector<TComponent*>& Components() const { return components_; }
    virtual std::string_view ClassName() const = 0;

    // Sets one property from the form description; throws EPropertyError when the
    // component has no such property or the value does not fit it.
    virtual void ReadProperty(const TDfmProperty& property, const THandlerLookup& handlers);
    // Called once every property from the description is set; throws EPropertyError when the
    // settings together cannot be honoured.
    virtual void Loaded() {}

protected:
    // Destroys the owned components now, newest first.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
