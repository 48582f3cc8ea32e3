#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>

#include <qcoro/qcorotask.h>

#include "engine/Control.h"
#include "engine/SceneEventWatch.h"
#include "foundation/uikit/ScreenLayers.h"

class Button;
class ColorRect;
class GameClient;
class HBoxContainer;
class Label;
class LineEdit;
class Notifications;
class Parchment;
class QGraphicsScene;
class TextEdit;
class VBoxContainer;

// The modal form in which a player sends the makers an idea, a bug, a
// balance change or anything else: a parchment sheet under the ribbon
// "Suggestions" with the kind, the text and its counter, an e-mail field, a
// toggle that lets the makers reply, and Cancel and Send. It sends through
// the server client and shows the server's answer: a message under the field
// it names, else a toast on its own notification layer.
//
//   auto* form = new SuggestionForm();
//   form->client = client;
//   form->account_email = signed_in ? email : QString();
//   form->before_send = [app] { return app->_suggestion_session(); };
//   overlay->add_child(form);                          // builds itself here
//   connect(form, &SuggestionForm::closed, host, &Host::close_form);
//   connect(form, &SuggestionForm::sent, host, &Host::thank_and_close);
//
// The host creates, connects and frees the form; the form never closes or
// frees itself. What the player typed lives on in one draft shared by every
// form of the run (memory only) until a send is accepted.
class SuggestionForm : public Control, public FocusableLayer {
  Q_OBJECT
public:
  // Awaited before every send (the title screen's guest-session step);
  // false stops the send. The form keeps a copy for as long as it waits, so
  // the callable may outlive the form it was given to.
  using BeforeSend = std::function<QCoro::Task<bool>()>;

  static inline const QString TITLE = QStringLiteral("Suggestions");
  static inline const QString THANKS = QStringLiteral("Thanks! Ivo reads every one.");
  static constexpr double WIDTH = 680;
  static constexpr std::array<int, 4> PADDING{56, 44, 56, 92};
  static constexpr double INNER_WIDTH = 568;
  static constexpr int GAP = 12;
  static constexpr int MIN_CHARS = 10;
  static constexpr int MAX_CHARS = 1000;
  static inline const QStringList KINDS = {QStringLiteral("idea"), QStringLiteral("bug"), QStringLiteral("balance"),
                                           QStringLiteral("other")};
  static inline const QStringList KIND_NAMES = {QStringLiteral("Idea"), QStringLiteral("Bug"),
                                                QStringLiteral("Balance"), QStringLiteral("Other")};
  static constexpr int KIND_HEIGHT = 50;
  static constexpr int KIND_FONT = 22;
  static constexpr int KIND_PAD_X = 10;
  static constexpr int CAPTION_FONT = 15;
  static constexpr int FIELD_FONT = 18;
  static constexpr int FIELD_HEIGHT = 50;
  static constexpr int TEXT_HEIGHT = 156;
  static constexpr int FIELD_RADIUS = 8;
  static constexpr int CHECK_SIZE = 26;
  static constexpr int CHECK_FONT = 18;
  static constexpr int BORDER = 3;
  static constexpr double DISABLED_ALPHA = 0.45;
  static inline const QString TEXT_PLACEHOLDER =
      QStringLiteral("An idea, a bug, a balance change: tell us what you'd like.");
  static inline const QString EMAIL_PLACEHOLDER = QStringLiteral("you@example.com");
  static inline const QString CONTACT_TEXT = QStringLiteral("You can contact me for additional details");
  static inline const QString TEXT_CAPTION = QStringLiteral("YOUR SUGGESTION");
  static inline const QString EMAIL_CAPTION = QStringLiteral("EMAIL");
  static inline const QString COUNTER_TEXT = QStringLiteral("%1 / %2");
  static inline const QString SEND_TEXT = QStringLiteral("Send");
  static inline const QString SENDING_TEXT = QStringLiteral("Sending…");
  static inline const QString CANCEL_TEXT = QStringLiteral("Cancel");
  // Red 1.0, green 0.98, blue 0.92 at alpha 0.55, in whole steps of 255.
  static constexpr QColor WELL{255, 250, 235, 140};
  static constexpr QColor WELL_EDGE{0x3a, 0x2c, 0x1e, 140};        // PARCHMENT_INK at alpha 0.55
  static constexpr QColor WELL_FOCUS{0x9a, 0x6a, 0x14};            // GOLD_EDGE
  static constexpr QColor WASH{0x3a, 0x2c, 0x1e, 26};              // PARCHMENT_INK at alpha 0.1
  static constexpr QColor PLACEHOLDER_INK{0x6b, 0x56, 0x34, 204};  // PARCHMENT_CAPTION at alpha 0.8
  static constexpr QColor SELECTION{0xf0, 0xc2, 0x4b, 115};        // GOLD at alpha 0.45
  static constexpr double PHONE_FIT = 4.0;
  static constexpr double LIFT_MARGIN = 12.0;
  // The error lines by key, top to bottom.
  static inline const QStringList ERROR_KEYS = {QStringLiteral("kind"), QStringLiteral("text"),
                                                QStringLiteral("contact_email")};

  explicit SuggestionForm(QGraphicsItem* parent = nullptr);
  ~SuggestionForm() override;

  // Set by the host before the form enters the tree.
  QPointer<GameClient> client;
  QString account_email;
  QString game_id;
  double fit_scale = 0.0;
  BeforeSend before_send;
  double keyboard_height_override = -1.0;
  // State.
  QString kind = QStringLiteral("idea");
  bool busy = false;
  Notifications* notes = nullptr;

  // A host that knows the form only as a layer calls it through FocusableLayer.
  void focus_first() override;
  void set_kind(const QString& which);
  void set_text(const QString& value);
  bool can_send() const;
  QVariantMap request_body() const;
  QCoro::Task<void> send();
  void cancel();
  void show_error(const QString& field, const QString& message);
  static QString _error_key(const QString& field);
  static void clear_draft();
  static QVariantMap draft() { return _draft(); }
  QList<Control*> focus_controls() const;

  // Inspection.
  Parchment* parchment() const { return _parchment; }
  Button* kind_button(const QString& which) const { return _kind_buttons.value(which); }
  TextEdit* text_box() const { return _text; }
  LineEdit* email_field() const { return _email; }
  Button* contact_box() const { return _contact; }
  Button* send_button() const { return _send; }
  Button* cancel_button() const { return _cancel; }
  QString counter_text() const;
  QColor counter_color() const;
  QString error_text(const QString& field) const;
  double lift() const { return _lift; }
  // The lift that brings a focused field's bottom `LIFT_MARGIN` above an
  // on-screen keyboard `keyboard` window pixels high, never taking its top
  // closer than `LIFT_MARGIN` to the form's top (edges in form units, as
  // they lie without lift).
  static double lift_for(double form_height, double window_height, double keyboard, double top, double bottom);
  ColorRect* lift_scrim() const { return _lift_scrim; }

signals:
  void closed();
  void sent();

protected:
  void entered_scene() override;
  void left_scene() override;
  void resized_event() override;

private:
  static QVariantMap& _draft();
  // Escape, heard from the scene before any control.
  bool _on_scene_event(QEvent* event);

  void _enter_tree();
  void _exit_tree();
  void _build();
  Control* _build_kinds();
  Control* _build_text_group();
  Control* _build_email_group();
  Control* _build_contact();
  Control* _build_actions();
  Label* _caption(const QString& text);
  Label* _error_line(const QString& name);
  void _restore_draft();
  void _save_draft();
  void _on_text_changed();
  void _clear_errors();
  void _refit_later();
  void _apply_fit();
  void _paint();
  void _paint_kinds();
  void _paint_send();
  void _paint_wells();
  void _link_focus();
  void _draw_check(QPainter* painter) const;
  void _step_lift();
  double _keyboard_height() const;
  bool _field_focused(const Control* field) const;

  bool _built = false;
  bool _restoring = false;
  bool _email_typed = false;
  SceneEventWatch _keys{[this](QEvent* event) { return _on_scene_event(event); }};
  QMetaObject::Connection _frame_watch;

  ColorRect* _lift_scrim = nullptr;
  Parchment* _parchment = nullptr;
  VBoxContainer* _column = nullptr;
  QHash<QString, Button*> _kind_buttons;
  TextEdit* _text = nullptr;
  Label* _counter = nullptr;
  LineEdit* _email = nullptr;
  Button* _contact = nullptr;
  Control* _check = nullptr;
  Button* _cancel = nullptr;
  Button* _send = nullptr;
  QHash<QString, Label*> _errors;
  double _lift = 0.0;
};
