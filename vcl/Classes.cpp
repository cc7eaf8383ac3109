#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents()
{
    while (!components_.empty())
        delete components_.back(); // its destructor removes it from the list
}

void TComponent::ReadProperty(const TDfmProperty& property, const THandlerLookup&)
{
    throw EPropertyError(String(ClassName()) + " has no property '" + property.Name + "'");
}
