// Components: each one's owner, which destroys it, its name among the owner's components, the
// loading phase while a description is read into it, and the running of its event handlers.
#pragma once

#include "vcl/ComponentClass.h"
#include "vcl/Events.h"
#include "vcl/PublishedMembers.h"
#include "vcl/Sets.h"
#include "vcl/System.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Whether a component still lives: asked after code, such as an event handler, that may have
// destroyed it.
class TComponentLife {
public:
    explicit TComponentLife(std::weak_ptr<const bool> token) : token_(std::move(token)) {}
    bool Alive() const { return !token_.expired(); }

private:
    std::weak_ptr<const bool> token_;
};

enum TComponentStateItem { csLoading };
using TComponentState = TSet<TComponentStateItem>;

// A component has one owner, which destroys it. Destroyed before its owner goes, by Free(), it
// leaves the owner. A component with an owner is never deleted by anyone else: that is a
// second owner, and the layer stops the program at once, saying so.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    static const TComponentClass Class;
    virtual const TComponentClass& ClassType() const { return Class; }
    std::string_view ClassName() const { return ClassType().Name(); }
    // Components that a description can create; a form is created by the application.
    static constexpr bool CreatedByDescription = true;

    String Name;
    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    // The owned component of this name, or null.
    TComponent* FindComponent(std::string_view name) const;
    TComponentLife Life() const { return TComponentLife(life_); }

    // Destroys the component now, as its owner would.
    void Free();

    // Holds csLoading while a description is read into the component: its properties may be
    // set in any order, and the form's fields are not bound yet, so no event of it runs a
    // handler. Cleared before Loaded.
    TComponentState ComponentState() const { return state_; }

    // Called once every property from the description is set; throws EPropertyError when the
    // settings together cannot be honoured.
    virtual void Loaded() {}

protected:
    // Destroys the owned components now, newest first.
    void DestroyComponents();

    // Runs one of the component's event handlers for the platform's event loop; while the
    // component is loading, does nothing. An exception must not unwind through the platform, so
    // it ends here and goes to ApplicationHandleException.
    void RunHandler(const std::function<void()>& handler) const;

private:
    friend class TLoadingPhase;

    TComponent* owner_;
    std::vector<TComponent*> components_;
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
    bool freed_ = false; // destroyed by its owner, its parent or Free()
    TComponentState state_;
};

// The loading phase of the components that one description is read into: each one added
// holds csLoading until End, which the reader calls before their Loaded, or until the phase
// goes. A component destroyed meanwhile is left alone.
class TLoadingPhase {
public:
    TLoadingPhase() = default;
    TLoadingPhase(const TLoadingPhase&) = delete;
    TLoadingPhase& operator=(const TLoadingPhase&) = delete;
    ~TLoadingPhase() { End(); }

    void Add(TComponent& component);
    void End();

private:
    std::vector<std::pair<TComponent*, TComponentLife>> loading_;
};

// Reports an exception that an event handler let out; the application sets it, and until
// then it goes to stderr.
extern void (*ApplicationHandleException)(const std::exception& exception);
