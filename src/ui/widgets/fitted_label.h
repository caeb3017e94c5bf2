#pragma once
// A label whose plain text always fits its width: text wider than the label
// is drawn in a horizontally condensed stretch of the same face, just narrow
// enough to fit, so the label keeps its size from the layout. Text that fits
// is drawn exactly as a QLabel draws it.

#include <QLabel>

namespace orvanta::ui {

class FittedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit FittedLabel(QWidget* parent) : QLabel(parent) {}

  // The font the text is drawn in: the label's own font, or a condensed
  // stretch of it (never below half width) when the text would not fit.
  QFont DrawnFont() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvanta::ui
