/*
 * Builds a ribbon from a tiled image, a shadow label, a title label and a spinner, and lays them
 * out from one set of stored values. A change of text, colour, height, spinning or text size goes
 * through apply(), which restyles the children, works out the minimum size and ends in
 * layout_image(). A new reveal value or a resize needs only layout_image(), which places the image
 * and spinner and fades the text.
 */
#include "foundation/uikit/Ribbon.h"

#include <cmath>

#include "engine/Label.h"
#include "engine/NinePatch.h"
#include "foundation/uikit/DigitRuns.h"
#include "foundation/uikit/Spinner.h"
#include "foundation/uikit/UiTokens.h"

Ribbon::Ribbon(QGraphicsItem* parent) : Control(parent) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // Drawing order: image, shadow, title, spinner.
  _image = new NinePatch(this);
  _image->setObjectName(QStringLiteral("Image"));
  _image->set_patch_margins(CAP, 0, CAP, 0);
  _image->set_axis_stretch(NinePatch::AXIS_TILE_FIT, NinePatch::AXIS_STRETCH);
  _image->set_nearest(true);
  for (Label** l : {&_shadow, &_title}) {
    *l = new Label(this);
    (*l)->set_mouse_filter(MOUSE_FILTER_IGNORE);
    (*l)->set_horizontal_alignment(Label::ALIGN_CENTER);
    (*l)->set_vertical_alignment(Label::ALIGN_MIDDLE);
    (*l)->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  }
  _shadow->setObjectName(QStringLiteral("Shadow"));
  _title->setObjectName(QStringLiteral("Title"));
  _spinner = new Spinner(this);
  _spinner->set_visible(false);
  apply();
}

void Ribbon::configure(const QString& text, const QString& color_name, int height, int font_size) {
  _text = text;
  _color_name = color_name;
  _ribbon_height = height;
  _font_size = font_size;
  apply();
}

void Ribbon::set_reveal(double r) {
  _reveal = std::clamp(r, 0.0, 1.0);
  layout_image();
}

void Ribbon::set_spinning(bool on) {
  // An unchanged state returns early, which spares the restyling and the minimum-size update in
  // apply().
  if (_spinning == on) return;
  _spinning = on;
  apply();
}

int Ribbon::base_px_for(int height) {
  if (height >= 128) return 64;
  if (height >= 112) return 48;
  if (height >= 96) return 40;
  return 28;
}

int Ribbon::shadow_offset_for(int height) {
  if (height >= 128) return 4;
  if (height >= 96) return 3;
  return 2;
}

int Ribbon::sheet_width(const QString& label, int height, int base) {
  const double w = DigitRuns::width(label, UiTokens::display_font(700), UiTokens::font_px(base));
  // The tiny subtraction keeps rounding residue from adding a pixel: 150.0000000001 stays 150.
  // Each end cap is drawn as wide as the ribbon is high, so 150 pixels of text at height 96 need
  // 150 + 2 * 96 = 342.
  return int(std::ceil(w - 1e-9)) + 2 * height;
}

int Ribbon::text_px() const { return _font_size > 0 ? _font_size : base_px_for(_ribbon_height); }

int Ribbon::spinner_side() const { return int(std::round(UiTokens::font_px(text_px()) * SPINNER_SCALE)); }

void Ribbon::_on_text_size_changed() { apply(); }

void Ribbon::apply() {
  const bool red = is_red();
  const QColor ink = red ? UiTokens::RIBBON_INK_RED : UiTokens::RIBBON_INK;
  const QColor shade = red ? UiTokens::RIBBON_SHADOW_RED : UiTokens::RIBBON_SHADOW;
  _image->set_texture(UiTokens::texture(texture_path()));

  const int px = text_px();
  const int lift = lift_for(_ribbon_height);
  // The shadow offset counts from the lifted title. At height 96 the title moves up 4 and the
  // shadow up 1, which leaves the shadow 3 below the title.
  const int shadow_dy = shadow_offset_for(_ribbon_height) - lift;
  auto paint = [&](Label* l, const QColor& color, qreal dy) {
    l->set_text(_text);
    l->set_text_font(UiTokens::display_font(700));
    UiTokens::set_font(l, px);
    DigitRuns::attach(l, color);
    // Equal top and bottom offsets move the label without changing its height.
    l->set_offset(SIDE_TOP, dy);
    l->set_offset(SIDE_BOTTOM, dy);
  };
  paint(_title, ink, -lift);
  paint(_shadow, shade, shadow_dy);

  const int side = spinner_side();
  _spinner->set_visible(_spinning);
  _spinner->arc_color = ink;
  QColor track = ink;
  track.setAlphaF(0.25f);
  _spinner->track_color = track;
  _spinner->thickness = std::max(3.0, std::round(side / 8.0));
  _spinner->set_size(QSizeF(side, side));

  const double room = _spinning ? side + SPINNER_GAP : 0.0;
  _min = QSizeF(std::max(double(sheet_width(_text, _ribbon_height, px)) + room, _min_width), _ribbon_height);
  update_minimum_size();
  layout_image();
}

QRectF Ribbon::image_rect() const { return _image->global_rect().translated(-global_rect().topLeft()); }

// The text stays invisible until the reveal passes TITLE_FROM, then fades in over the rest: a
// reveal of 0.9 gives (0.9 - 0.8) / 0.2 = 0.5.
double Ribbon::text_opacity() const { return std::clamp((_reveal - TITLE_FROM) / (1.0 - TITLE_FROM), 0.0, 1.0); }

void Ribbon::resized_event() { layout_image(); }

void Ribbon::layout_image() {
  // Until the control has a real size, the configured height and the minimum width stand in for
  // it.
  const double h = size().height() > 1 ? size().height() : _ribbon_height;
  const double factor = h / SOURCE_H;
  const double full = size().width() > 1 ? size().width() : _min.width();
  const double caps = std::min(2.0 * h, full);
  // The caps are there from the start and only the middle grows. For a 400 by 96 ribbon at reveal
  // 0.5 this is 192 + 208 * 0.5 = 296, centred with 52 free on each side.
  const double drawn = caps + (full - caps) * _reveal;
  _image->set_pivot({0, 0});
  _image->set_uniform_scale(factor);
  // The width is divided by the factor because the uniform scale multiplies it again when drawn.
  _image->set_rect(QRectF((full - drawn) / 2.0, 0, drawn / factor, SOURCE_H));

  const double alpha = text_opacity();
  for (Control* c : {static_cast<Control*>(_title), static_cast<Control*>(_shadow), static_cast<Control*>(_spinner)}) {
    QColor m = c->modulate();
    m.setAlphaF(float(alpha));
    c->set_modulate(m);
  }

  const int side = spinner_side();
  const double room = _spinning ? side + SPINNER_GAP : 0.0;
  // Moving the text right by half the spinner's room keeps spinner and text centred as a group.
  const double shift = room / 2.0;
  for (Label* l : {_title, _shadow}) {
    l->set_offset(SIDE_LEFT, shift);
    l->set_offset(SIDE_RIGHT, shift);
  }
  if (_spinning) {
    const int px = UiTokens::font_px(text_px());
    const double text_w = std::ceil(DigitRuns::width(_text, UiTokens::display_font(700), px) - 1e-9);
    const int lift = lift_for(_ribbon_height);
    // With a width of 400, text of 150 and a spinner of 24, the shift is 18, the text starts at
    // 143 and the spinner at 107, so the group spans 107 to 293 around 200.
    _spinner->set_position(QPointF(full / 2.0 + shift - text_w / 2.0 - SPINNER_GAP - side, (h - side) / 2.0 - lift));
  }
}
