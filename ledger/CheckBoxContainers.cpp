#include "ledger/CheckBoxContainers.h"

#include <algorithm>

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!owned_.empty()) {
        // Out of the list first, so that the component's own destruction sees a consistent owner.
        auto last = std::move(owned_.back());
        owned_.pop_back();
    }
}

TUniControl::~TUniControl()
{
    SetParent(nullptr);
}

void TUniControl::SetParent(TUniContainer* parent)
{
    if (parent_ == parent) return;
    if (parent_) {
        auto& controls = parent_->controls_;
        controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
    }
    parent_ = parent;
    if (parent_) parent_->controls_.push_back(this);
}

TUniContainer::~TUniContainer()
{
    // The controls it parents may outlive it (their owner is another component).
    for (TUniControl* c : controls_) c->parent_ = nullptr;
    controls_.clear();
    DestroyComponents();
}
