#pragma once
// The components that the funding-source operation fills and reads, as plain objects: a check-list
// box, and a web container with the check boxes and panels it owns and lays out. They hold what the
// operation needs (captions, checked states, owner, parent, position, size) and no widgets, so the
// engine stays free of any window system; a form mirrors them in its own widgets.
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Owns the components created with it as owner and frees them with itself, last created first.
class TComponent {
public:
    TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    int Tag = 0;

    int ComponentCount() const { return static_cast<int>(owned_.size()); }
    TComponent* Components(int i) const { return owned_.at(static_cast<size_t>(i)).get(); }

    // A new component of type T owned by this one.
    template <class T, class... Args>
    T* CreateOwned(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* p = c.get();
        owned_.push_back(std::move(c));
        return p;
    }

    // Frees every owned component (last created first).
    void DestroyComponents();

private:
    std::vector<std::unique_ptr<TComponent>> owned_;
};

// A list of captions, each with a check box.
class TCheckListBox : public TComponent {
public:
    void Clear() { items_.clear(); }
    void Add(const std::string& Caption) { items_.push_back({Caption, false}); }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Items(int i) const { return items_.at(static_cast<size_t>(i)).caption; }
    bool Checked(int i) const { return items_.at(static_cast<size_t>(i)).checked; }
    void SetChecked(int i, bool value) { items_.at(static_cast<size_t>(i)).checked = value; }

private:
    struct Item {
        std::string caption;
        bool checked;
    };
    std::vector<Item> items_;
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

class TUniContainer;

// A control of the web framework: placed in a parent container, with a position and a size.
class TUniControl : public TComponent {
public:
    ~TUniControl() override;

    TAlign Align = TAlign::alNone;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    TUniContainer* Parent() const { return parent_; }
    void SetParent(TUniContainer* parent);

private:
    friend class TUniContainer;
    TUniContainer* parent_ = nullptr;
};

// A control that holds other controls.
class TUniContainer : public TUniControl {
public:
    ~TUniContainer() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TUniControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }

private:
    friend class TUniControl;
    std::vector<TUniControl*> controls_;
};

class TUniPanel : public TUniContainer {
public:
    bool TitleVisible = false;
};

class TUniCheckBox : public TUniControl {
public:
    std::string Caption;
    bool Checked = false;
};
