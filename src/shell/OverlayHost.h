#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

// The overlays are held through QPointer, which needs their complete types
// wherever this header is read (the moc's output included).
#include "account/SettingsModal.h"
#include "account/SignInDrawer.h"
#include "net/OwnMatchView.h"
#include "news/SuggestionForm.h"

class App;
class Main;
class ResignPanel;
class SettingsPanel;

// What the shell opens above the current screen: the sign-in drawer and the
// suggestion form on the shell's `Overlay` layer, the settings modal above
// the notification layer, the three confirm panels (abandon, skip the
// tutorial, quit) and the toasts on the notification layer, the cancel key
// that closes those panels, the system's back request, and quitting. It also
// makes the settings modal and the suggestion form the match screen opens
// from its own menu.
//
// Owned by the shell and made with it; every overlay belongs to the screen it
// opened over, so a screen change closes them all (`close_all`).
class OverlayHost : public QObject {
  Q_OBJECT
public:
  explicit OverlayHost(App& app);

  void close_all();

  SignInDrawer* open_drawer(const QString& state, bool from_play, const QString& email, const QString& next);
  void close_drawer();
  SignInDrawer* drawer() const { return _drawer; }

  SettingsPanel* open_settings(const QString& section);
  void close_settings();
  bool settings_open() const { return !_settings.isNull(); }

  SuggestionForm* open_suggestions();
  void close_suggestions(bool refocus);
  bool suggestions_open() const { return !_suggestions.isNull(); }
  SuggestionForm* suggestion_form() const { return _suggestions; }

  // The match screen's makers of the settings modal and the suggestion form:
  // fitted to the room the screen gives its forms, and the form sends with
  // the match's own session.
  void wire_match_forms(Main* match);

  ResignPanel* open_abandon_confirm(const OwnMatchView& game);
  void close_abandon_confirm();
  bool abandon_confirm_open() const { return _abandon_id >= 0; }
  const OwnMatchView& abandon_game() const { return _abandon_game; }
  ResignPanel* open_skip_tutorial();
  void close_skip_tutorial(bool refocus);
  bool skip_tutorial_open() const { return _skip_id >= 0; }
  ResignPanel* open_quit_confirm();
  void close_quit_confirm(bool refocus);
  bool quit_confirm_open() const { return _quit_id >= 0; }
  // One press of the cancel key closes one panel: skip first, then quit, then
  // abandon. True when it took the event.
  bool cancel_confirm(QEvent* event);

  QString go_back();
  void quit();

private:
  friend class AppTestAccess;

  int _push_confirm(ResignPanel* panel);
  void _dismiss_toast_or_ribbon();
  void _close_confirm(int& id);
  void _on_abandon_pressed();
  QCoro::Task<bool> _suggestion_session();
  static QCoro::Task<bool> _suggestion_step(QPointer<App> app);
  // The settings modal as the title and the match menu both open it, and the
  // suggestion form as the title opens it; the caller places and wires them.
  // The form carries the client, the player's e-mail when they have an
  // account, a guest made before it sends when they have none, and the phone
  // fit on a phone.
  SettingsModal* _new_settings_modal(const QString& section);
  SuggestionForm* _new_suggestion_form();
  void _on_drawer_closed();
  void _on_drawer_finished();
  void _on_drawer_session_changed();
  void _on_account_deleted();

  App& _app;
  QPointer<SignInDrawer> _drawer;
  bool _drawer_from_play = false;
  QString _drawer_next;
  QPointer<SettingsModal> _settings;
  QPointer<SuggestionForm> _suggestions;
  int _abandon_id = -1;
  int _skip_id = -1;
  int _quit_id = -1;
  OwnMatchView _abandon_game;
  // How often the shell asked to quit (a test replaces the quitting itself).
  int _quit_count = 0;
};
