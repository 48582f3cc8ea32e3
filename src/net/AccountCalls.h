#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "net/ClientLog.h"
#include "net/SessionFile.h"

class GameClient;
struct ClientParts;

// The server client's account side: the session file, the guest and account
// sessions (sign-in, sign-up, sign-out), the player's own profile, the name
// check and the deletion of the account. It holds the signed-in player; the
// token itself is held by the shared request piece, which hides it.
class AccountCalls : public QObject {
  Q_OBJECT
public:
  AccountCalls(GameClient& client, const ClientParts& parts);

  // Session file.
  QString config_path() const;
  QString load_token() const;
  QString load_email() const;
  void save_token(const QString& value);
  void save_email(const QString& value);
  void use_token(const QString& value);

  // Session operations.
  QCoro::Task<QVariantMap> register_guest();
  QCoro::Task<QVariantMap> start_guest();
  QCoro::Task<bool> ensure_session();
  QCoro::Task<QVariantMap> load_session();
  QCoro::Task<QVariantMap> sign_in(QString email, QString password);
  QCoro::Task<QVariantMap> create_account(QString email, QString password, QString username, QString avatar,
                                          QString frame, QString banner);
  QCoro::Task<QVariantMap> update_me(QVariantMap changes);
  QCoro::Task<QVariantMap> fetch_me();
  QCoro::Task<bool> sign_out();
  QCoro::Task<bool> delete_account();
  QCoro::Task<QVariantMap> check_name(QString name_text);

  const QString& player_id() const { return _player_id; }
  const QVariantMap& player() const { return _player; }
  bool token_from_flag() const { return _token_from_flag; }

private:
  friend class GameClientTestAccess;

  // Whether a session check's status says the token itself is no good.
  static bool refuses_token(int status);
  void adopt_session(const QVariantMap& record);
  void set_player(const QVariant& record);
  void forget_player();
  void forget_session(bool erase_email);
  void log_session_loaded();
  bool write_session_key(const QString& key, const QString& value);

  GameClient& _client;
  const ClientParts& _parts;
  SessionFile _session_file;
  QString _player_id;
  QVariantMap _player;
  bool _token_from_flag = false;
  ClientLog _net;
  ClientLog _app_log;
};
