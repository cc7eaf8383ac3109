// A control's Qt widget, which the layer alone sees: the program knows its controls by the
// layer's own types.
#pragma once

#include <QWidget>

#include <memory>

class TControl;

class TControlWidget {
public:
    explicit TControlWidget(std::unique_ptr<QWidget> widget) : widget_(std::move(widget)) {}
    QWidget* Get() const { return widget_.get(); }

private:
    std::unique_ptr<QWidget> widget_;
};

// For a control's constructor: the widget it shows, which it owns from then on.
inline std::unique_ptr<TControlWidget> OwnWidget(std::unique_ptr<QWidget> widget)
{
    return std::make_unique<TControlWidget>(std::move(widget));
}

// Defined with the controls, whose parts it reads.
QWidget* WidgetOf(const TControl& control);

inline QWidget* WidgetOf(const TControl* control)
{
    return WidgetOf(*control);
}
