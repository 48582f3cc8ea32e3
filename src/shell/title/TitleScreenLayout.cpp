// Building and placing the title's controls. (First cut: the state and texts
// are complete; the controls follow.)
#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/uikit/UiTokens.h"
#include "online/FocusLinks.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleScreen.h"

void TitleScreen::entered_scene() {}
void TitleScreen::left_scene() {}
void TitleScreen::resized_event() {}
bool TitleScreen::sceneEvent(QEvent* event) { return Control::sceneEvent(event); }
void TitleScreen::_refresh() {}
void TitleScreen::_refresh_footer() {}
void TitleScreen::_refresh_news() {}
void TitleScreen::_refresh_chip() {}
void TitleScreen::_refresh_vs() {}
void TitleScreen::_refresh_play() {}
void TitleScreen::_refresh_drawer() {}
void TitleScreen::_wire_focus() {}
void TitleScreen::_build_backdrop() {}
void TitleScreen::_build_frame() {}
void TitleScreen::_layout_pass() {}
void TitleScreen::_queue_place() {}
void TitleScreen::_place() {}
void TitleScreen::_fit_board() {}
void TitleScreen::_zoom_board() {}
void TitleScreen::_give(Control* control, bool show_ring) { FocusLinks::give(control, show_ring); }
Control* TitleScreen::_named(const QString&) const { return nullptr; }
void TitleScreen::focus_first(bool show_ring) { _give(first_focus(), show_ring); }
void TitleScreen::focus_settings(bool show_ring) { _give(_settings, show_ring); }
void TitleScreen::focus_news(bool show_ring) { _give(_news, show_ring); }
void TitleScreen::focus_credits(bool show_ring) { _give(_credits, show_ring); }
void TitleScreen::focus_suggestions(bool show_ring) { _give(_suggestions, show_ring); }
void TitleScreen::focus_skip(bool show_ring) { _give(first_focus(), show_ring); }
void TitleScreen::focus_game(const QString&, bool show_ring) { _give(first_focus(), show_ring); }
void TitleScreen::focus_vs(bool show_ring) { _give(first_focus(), show_ring); }
void TitleScreen::focus_after_skip(bool show_ring) { _give(first_focus(), show_ring); }
Control* TitleScreen::first_focus() const { return nullptr; }
QList<Control*> TitleScreen::focus_controls() const { return {}; }
QList<QList<Control*>> TitleScreen::arrow_rows() const { return {}; }
double TitleScreen::window_height() const {
  return window_height_override > 0 ? window_height_override : size().height();
}
double TitleScreen::left_inset() const { return 0; }
QList<double> TitleScreen::corner_insets() const { return {0, 0, 0}; }
int TitleScreen::_m(double desktop, double mock) const { return _phone ? qRound(mock * PHONE_K) : int(desktop); }
Button* TitleScreen::play_button() const { return nullptr; }
Button* TitleScreen::modes_button() const { return nullptr; }
Button* TitleScreen::vs_button() const { return nullptr; }
Button* TitleScreen::lobby_button() const { return nullptr; }
Button* TitleScreen::skip_link() const { return _skip; }
Button* TitleScreen::profile_button() const { return nullptr; }
Button* TitleScreen::settings_button() const { return _settings; }
Button* TitleScreen::quit_button() const { return _quit; }
Button* TitleScreen::update_button() const { return _update; }
Control* TitleScreen::update_notice() const { return nullptr; }
Button* TitleScreen::abandon_button(const QString& kind) const {
  return kind == QStringLiteral("bot") ? _abandon_bot : _abandon;
}
Button* TitleScreen::news_button() const { return _news; }
Control* TitleScreen::news_badge() const { return _badge; }
Button* TitleScreen::credits_link() const { return _credits; }
Button* TitleScreen::suggestions_button() const { return _suggestions; }
QColor TitleScreen::chip_edge() const { return UiTokens::TV_EDGE; }
QString TitleScreen::chip_banner() const { return QString(); }
QString TitleScreen::vs_banner() const { return QString(); }
const QHash<QString, QString>& TitleScreen::ICONS() {
  static const QHash<QString, QString> icons;
  return icons;
}
StyleBox TitleScreen::_box(const QColor& fill, const QColor& edge, double width, double radius, bool center) {
  StyleBox box = StyleBox::flat(fill, radius);
  box.set_border(width, edge);
  box.draw_center = center;
  return box;
}
Label* TitleScreen::_label(const QString& text, const QFont& font, int font_size, const QColor& color) {
  auto* label = new Label(text);
  label->set_text_font(font);
  label->set_font_color(color);
  label->set_mouse_filter(MOUSE_FILTER_IGNORE);
  UiTokens::set_font(label, font_size);
  return label;
}
Control* TitleScreen::_icon(const QString&, double, const QColor&) { return new Control(); }
QPixmap TitleScreen::icon_texture(const QString&) { return {}; }
QPixmap TitleScreen::avatar_texture(const QString&, const QString&) { return {}; }
bool TitleScreen::_can_focus(const Control* control) { return FocusLinks::can_focus(control); }
void TitleScreen::_draw_underline(Button*, const QColor&) {}
