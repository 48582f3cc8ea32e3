#pragma once

#include <QList>
#include <QRectF>

#include "engine/Control.h"

class ColorRect;

// The full-screen catcher over the board during the reveal scene: it dims the
// chrome around the board ("DimBar" over the top bar, "DimBottom" over the
// bottom row, and on phones "DimMobile%d" for every further area), stops every
// click from reaching what lies below and turns a left press into `skip`.
// Hidden and invisible to the pointer while the scene is not playing.
class RevealCatcher : public Control {
  Q_OBJECT
public:
  explicit RevealCatcher(QGraphicsItem* parent = nullptr);

  void set_enabled_chrome(bool on);
  bool enabled_chrome() const { return _on; }
  // Places dim i over rect i (global rectangles); dims without a rect hide.
  void place_dims(const QList<QRectF>& rects);
  // The global rectangles of the dims shown (empty while hidden).
  QList<QRectF> dim_rects() const;

signals:
  void skip();

protected:
  void gui_input(QEvent* event) override;

private:
  ColorRect* make_dim(const QString& name);
  QList<ColorRect*> _dims;
  bool _on = false;
};
