/*
 * Serves the signed-in user's profile: reading and editing the user record, changing the password,
 * and verifying contacts. It also handles avatar upload, removal and public download. Users are
 * read from the store's "users" collection by the caller's id on each call, and edits are written
 * back with store.update. Avatars are not kept in the store but in one ProfileData shared by the
 * route lambdas, filled at install time with drawn initials for users whose avatar is "initials".
 * Verification codes are not tracked per contact: any request carrying ProfileData::kCode is
 * accepted.
 */
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <memory>

#include "support/fake_server/fake_wms_server.h"

namespace {

// The signed-in user's pictures and pending verification codes. A sample user whose "avatar" is
// "initials" starts with a drawn picture; an uploaded one replaces it under the same address, as
// some servers do, so the client must fetch it again after every change.
struct ProfileData {
  // The bytes served at the avatar address and the content type sent with them.
  struct Picture {
    QByteArray bytes;
    QByteArray contentType;
  };
  // Keyed by user id; whether an entry exists decides if /me reports an avatar address.
  QHash<qint64, Picture> pictures;
  // The verification code the demo "sends": always this one.
  static inline const QString kCode = QStringLiteral("123456");
};

// PNG: the client shows only raster pictures. The initial needs fonts, which only a GUI
// application has; the standalone server draws the coloured square alone.
QByteArray initialsPicture(const QString& name) {
  // An empty name draws "?"; otherwise the first character, uppercased: "alice" gives "A".
  const QString initial = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
  QImage image(128, 128, QImage::Format_RGB32);
  image.fill(QColor(0x16, 0x77, 0xFF));
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(56);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, initial);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The picture's kind from its first bytes (the camera sends JPEG).
QByteArray contentTypeOf(const QByteArray& bytes) {
  // Checked in order: the PNG signature, then SVG or XML text. Anything else, including bytes of
  // no known kind, is called JPEG.
  if (bytes.startsWith("\x89PNG")) return "image/png";
  if (bytes.startsWith("<svg") || bytes.startsWith("<?xml")) return "image/svg+xml";
  return "image/jpeg";
}

}  // namespace

void installProfileRoutes(FakeWmsServer& server) {
  FakeStore& store = server.store();
  FakeAuth& auth = server.auth();
  // Each route captures the shared pointer by value, so the pictures outlive this function.
  auto data = std::make_shared<ProfileData>();
  const QString users = QStringLiteral("users");
  // Runs once at install: users added later get no drawn picture.
  for (const QJsonValue& v : store.all(users)) {
    const QJsonObject u = v.toObject();
    if (u.value(QStringLiteral("avatar")).toString() == QLatin1String("initials")) {
      data->pictures.insert(
          FakeStore::idOf(u),
          {initialsPicture(u.value(QStringLiteral("username")).toString()), "image/png"});
    }
  }

  // `users` is captured by value because the local string ends with this function.
  auto userOf = [&store, users](const FakeCall& c) { return store.find(users, c.userId); };
  auto avatarUrl = [&server](qint64 id) {
    return server.baseUrl() + QStringLiteral("/avatars/") + QString::number(id);
  };

  FakeRouter& r = server.router();
  r.add("GET", "/app/v1/me", [userOf, data, avatarUrl](FakeCall& c) {
    auto user = userOf(c);
    if (!user) return FakeResponse::notFound({QStringLiteral("用户"), QStringLiteral("user")});
    // The password, the tenant code and the stored avatar marker are never answered. An avatar
    // address is added only when a picture exists.
    user->remove(QStringLiteral("password"));
    user->remove(QStringLiteral("tenantCode"));
    user->remove(QStringLiteral("avatar"));
    if (data->pictures.contains(c.userId))
      user->insert(QStringLiteral("avatar"), avatarUrl(c.userId));
    return FakeResponse::json(*user);
  });

  r.add("PUT", "/app/v1/me", [&store, userOf, users](FakeCall& c) {
    auto user = userOf(c);
    const auto body = c.request.jsonBody();
    if (!user || !body)
      return FakeResponse::badRequest(
          {QStringLiteral("没有资料数据"), QStringLiteral("no profile data")});
    // Only nickname and realname are copied from body.data; other fields are ignored. A non-text
    // value is stored as "".
    const QJsonObject fields = body->value(QStringLiteral("data")).toObject();
    for (const char* key : {"nickname", "realname"}) {
      const QString name = QLatin1String(key);
      if (fields.contains(name)) user->insert(name, fields.value(name).toString());
    }
    store.update(users, *user);
    return FakeResponse::json({});
  });

  r.add("POST", "/app/v1/me/avatar", [data, avatarUrl](FakeCall& c) {
    const auto body = c.request.jsonBody();
    const QString text = body ? body->value(QStringLiteral("imageBase64")).toString() : QString();
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text is refused explicitly. AbortOnBase64DecodingErrors makes `decoded` false on any
    // character that is not Base64.
    if (text.isEmpty() || !decoded)
      return FakeResponse::badRequest({QStringLiteral("图片为空或不是 Base64"),
                                       QStringLiteral("the picture is empty or not Base64")});
    // Replaces any earlier picture under the same address.
    data->pictures.insert(c.userId, {decoded.decoded, contentTypeOf(decoded.decoded)});
    return FakeResponse::json({{"url", avatarUrl(c.userId)}});
  });

  r.add("DELETE", "/app/v1/me/avatar", [data](FakeCall& c) {
    // Succeeds even when the user had no picture.
    data->pictures.remove(c.userId);
    return FakeResponse::json({});
  });

  // Pictures are public, like those of a file store: an image view sends no bearer token.
  r.add(
      "GET", "/avatars/{id}",
      [data](FakeCall& c) {
        const auto id = c.idParam();
        // A missing or non-numeric id gives the same 404 as a user without a picture.
        if (!id || !data->pictures.contains(*id))
          return FakeResponse::notFound({QStringLiteral("图片"), QStringLiteral("picture")});
        FakeResponse picture;
        picture.body = data->pictures.value(*id).bytes;
        picture.contentType = data->pictures.value(*id).contentType;
        return picture;
      },
      true);

  r.add("POST", "/app/v1/me/password", [&auth](FakeCall& c) {
    const auto body = c.request.jsonBody();
    const QString current =
        body ? body->value(QStringLiteral("oldPassword")).toString() : QString();
    const QString next = body ? body->value(QStringLiteral("newPassword")).toString() : QString();
    // Length is checked first, so a short new password is refused even when the current one is
    // wrong. The length counts UTF-16 units.
    if (next.size() < 6)
      return FakeResponse::error(400, QStringLiteral("PASSWORD_TOO_SHORT"),
                                 {QStringLiteral("新密码至少需要 6 个字符"),
                                  QStringLiteral("the new password needs at least 6 characters")});
    if (!auth.changePassword(c.userId, current, next))
      return FakeResponse::error(
          400, QStringLiteral("WRONG_PASSWORD"),
          {QStringLiteral("当前密码错误"), QStringLiteral("the current password is wrong")});
    return FakeResponse::json({});
  });

  // Sending a code "works" for any address; the code is always 123456.
  r.add("POST", "/app/v1/me/contact/verify", [](FakeCall& c) {
    const auto body = c.request.jsonBody();
    const QJsonObject phone =
        body ? body->value(QStringLiteral("phone")).toObject() : QJsonObject();
    const QJsonObject email =
        body ? body->value(QStringLiteral("email")).toObject() : QJsonObject();
    // A non-empty phone object wins; otherwise the email object's "email" field is used. Nothing
    // is stored.
    const QString contact = phone.isEmpty() ? email.value(QStringLiteral("email")).toString()
                                            : phone.value(QStringLiteral("phone")).toString();
    if (contact.trimmed().isEmpty())
      return FakeResponse::badRequest(
          {QStringLiteral("没有联系方式"), QStringLiteral("no contact")});
    return FakeResponse::json({});
  });

  r.add("POST", "/app/v1/me/contact", [&store, userOf, users](FakeCall& c) {
    auto user = userOf(c);
    const auto body = c.request.jsonBody();
    if (!user || !body)
      return FakeResponse::badRequest(
          {QStringLiteral("没有联系方式"), QStringLiteral("no contact")});
    // Presence of a "phone" key picks phone; otherwise email is used. The two parts name their
    // code fields differently: "code" and "verificationCode".
    const bool isPhone = body->contains(QStringLiteral("phone"));
    const QJsonObject part =
        body->value(isPhone ? QStringLiteral("phone") : QStringLiteral("email")).toObject();
    const QString code =
        part.value(isPhone ? QStringLiteral("code") : QStringLiteral("verificationCode"))
            .toString();
    const QString contact =
        part.value(isPhone ? QStringLiteral("phone") : QStringLiteral("email")).toString();
    // The code is checked before the contact, so a wrong code with an empty contact gives
    // INVALID_CODE.
    if (code != ProfileData::kCode)
      return FakeResponse::error(
          400, QStringLiteral("INVALID_CODE"),
          {QStringLiteral("验证码错误"), QStringLiteral("the verification code is wrong")});
    if (contact.isEmpty())
      return FakeResponse::badRequest(
          {QStringLiteral("没有联系方式"), QStringLiteral("no contact")});
    // A phone is stored under "mobile", an email under "email".
    user->insert(isPhone ? QStringLiteral("mobile") : QStringLiteral("email"), contact);
    store.update(users, *user);
    return FakeResponse::json({});
  });
}
