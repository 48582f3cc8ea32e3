// Feeds arbitrary text frames to the Socket.IO packet decoder and through the
// client's frame handling (with no connection behind it), checking that no
// frame above the inbound limit is ever decoded.
#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/LaunchArgs.h"
#include "net/SocketIOClient.h"
#include "net/SocketIOCodec.h"

namespace {
QCoreApplication* g_app = nullptr;
SocketIOClient* g_client = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The Socket.IO client logs a warning for most bad frames: millions of records a run.
  // Keep them off the disk and the console (the scratch home keeps any other
  // file out of the developer's data folder).
  LaunchArgs::set_command_line_for_tests(
      {QStringLiteral("fuzz_socketio_frame"), QStringLiteral("--log-file=off"), QStringLiteral("--log-level=error")});
  g_app = new QCoreApplication(*argc, *argv);
  g_client = new SocketIOClient();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString frame = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const SocketIOCodec::Packet p = SocketIOCodec::decode(frame);
  const qint64 bytes = frame.toUtf8().size();
  if (bytes > SocketIOCodec::MAX_FRAME_BYTES && p.kind != SocketIOCodec::Kind::TooLarge) std::abort();
  if (p.kind == SocketIOCodec::Kind::TooLarge && bytes <= SocketIOCodec::MAX_FRAME_BYTES) std::abort();
  // Whatever was decoded must write back as JSON without trouble.
  (void)SocketIOCodec::to_json(p.data);
  g_client->handle_frame(frame);
  g_client->emit_event(QStringLiteral("x"), p.data, [](const QVariant&) {});
  // Each input starts from an idle client.
  g_client->disconnect_from_server();
  return 0;
}
