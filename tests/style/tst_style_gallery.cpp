#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/app_entry.h"
#include "core/themes/theme_controller.h"
#include "core/widgets/snack_bar_queue.h"
#include "support/app/click_item.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

// The control style: every control of the gallery builds without a QML warning in both themes,
// and the controls draw the theme's values (so the style, not Basic, is in use). With
// TARVOLT_SCREENSHOT_DIR set, pictures of the gallery are saved there for a look by eye.
class TestStyleGallery : public QObject {
  Q_OBJECT

  struct Gallery {
    explicit Gallery(const char* document = "StyleGallery.qml", QVariantMap properties = {}) {
      registry->registerSingleton(std::make_unique<ThemeController>(
          std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
      theme = &registry->get<ThemeController>();
      theme->apply(Brightness::Light, kDefaultSeedColor);
      app_entry::prepareEngine(engine);
      QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                       [this](const QList<QQmlError>& list) {
                         for (const QQmlError& e : list) warnings << e.toString();
                       });
      engine.setInitialProperties(properties);
      engine.load(QUrl::fromLocalFile(QStringLiteral(TARVOLT_SOURCE_DIR) +
                                      QStringLiteral("/tests/style/") +
                                      QString::fromLatin1(document)));
      window = engine.rootObjects().isEmpty()
                   ? nullptr
                   : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    }
    QQuickItem* item(const char* name) const {
      return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    ScopedTestRegistry registry;
    ThemeController* theme = nullptr;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QStringList warnings;
  };

  // A window holding one QML snippet of style controls, in the light theme.
  struct Snippet {
    explicit Snippet(const QByteArray& body) {
      registry->registerSingleton(std::make_unique<ThemeController>(
          std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
      theme = &registry->get<ThemeController>();
      theme->apply(Brightness::Light, kDefaultSeedColor);
      app_entry::prepareEngine(engine);
      QQmlComponent component(&engine);
      component.setData(
          "import QtQuick\nimport QtQuick.Controls\nimport TarvoltStyle\n"
          "ApplicationWindow {\n width: 400; height: 300; visible: true\n" +
              body + "\n}\n",
          QUrl(QStringLiteral("qrc:/snippet.qml")));
      window.reset(qobject_cast<QQuickWindow*>(component.create()));
      if (!window) qWarning() << component.errorString();
    }
    QQuickItem* item(const char* name) const {
      return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    ScopedTestRegistry registry;
    ThemeController* theme = nullptr;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
  };

  static void click(QQuickItem* item, Qt::MouseButton button) { clickItem(item, button); }

  static void settle(QQuickWindow* window) {
    QVERIFY(QTest::qWaitForWindowExposed(window, kWaitMs));
    QTest::qWait(50);
  }

  static void saveShot(QQuickWindow* window, const QString& name) {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QVERIFY(window->grabWindow().save(dir + QLatin1Char('/') + name));
  }

 private Q_SLOTS:
  void everyControlBuildsInBothThemes() {
    Gallery g;
    QVERIFY2(g.window, qPrintable(g.warnings.join(QLatin1Char('\n'))));
    settle(g.window);
    saveShot(g.window, QStringLiteral("gallery_light.png"));
    g.theme->apply(Brightness::Dark, kDefaultSeedColor);
    QTRY_VERIFY(!g.theme->animating());
    QTest::qWait(50);
    saveShot(g.window, QStringLiteral("gallery_dark.png"));
    QVERIFY2(g.warnings.isEmpty(), qPrintable(g.warnings.join(QLatin1Char('\n'))));
  }

  // The UI kit's widgets build without a QML warning in both themes (pictures as above).
  void everyWidgetBuildsInBothThemes() {
    SnackBarQueue toasts;
    Gallery g("WidgetGallery.qml", {{"toasts", QVariant::fromValue(&toasts)}});
    QVERIFY2(g.window, qPrintable(g.warnings.join(QLatin1Char('\n'))));
    settle(g.window);
    QTest::qWait(300);
    saveShot(g.window, QStringLiteral("widgets_light.png"));
    g.theme->apply(Brightness::Dark, kDefaultSeedColor);
    QTRY_VERIFY(!g.theme->animating());
    QTest::qWait(300);  // cards animate their own colour change
    saveShot(g.window, QStringLiteral("widgets_dark.png"));
    QVERIFY2(g.warnings.isEmpty(), qPrintable(g.warnings.join(QLatin1Char('\n'))));
  }

  void controlsDrawTheThemeValues_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void controlsDrawTheThemeValues() {
    QFETCH(bool, dark);
    Gallery g;
    QVERIFY(g.window);
    g.theme->apply(dark ? Brightness::Dark : Brightness::Light, kDefaultSeedColor);
    QTRY_VERIFY(!g.theme->animating());
    const AppThemeData& t = g.theme->theme();

    // Buttons: capsules of at least 64 x 40, each kind in its own colours.
    const QList<std::pair<const char*, ButtonStyle>> buttons{{"elevatedButton", t.elevatedButton},
                                                             {"filledButton", t.filledButton},
                                                             {"outlinedButton", t.outlinedButton}};
    for (const auto& [name, style] : buttons) {
      QQuickItem* button = g.item(name);
      QVERIFY2(button, name);
      auto* background = button->property("background").value<QQuickItem*>();
      QVERIFY(background);
      QCOMPARE(button->height(), 40.0);
      QVERIFY(button->width() >= 64.0);
      QCOMPARE(background->property("radius").toDouble(), button->height() / 2);
      QCOMPARE(background->property("color").value<QColor>(), style.backgroundColor);
      QCOMPARE(button->property("foreground").value<QColor>(), style.foregroundColor);
      QCOMPARE(button->property("leftPadding").toDouble(), 20.0);
      QCOMPARE(button->property("font").value<QFont>().pixelSize(), 14);
    }

    QQuickItem* field = g.item("textField");
    QVERIFY(field);
    auto* fieldBackground = field->property("background").value<QQuickItem*>();
    QCOMPARE(fieldBackground->property("color").value<QColor>(), t.input.fillColor);
    QCOMPARE(fieldBackground->property("radius").toDouble(), 10.0);

    QQuickItem* card = g.item("card");
    QVERIFY(card);
    auto* cardBackground = card->property("background").value<QQuickItem*>();
    QCOMPARE(cardBackground->property("color").value<QColor>(), t.card.color);
    QCOMPARE(cardBackground->property("radius").toDouble(), 12.0);
    QCOMPARE(cardBackground->property("border").value<QObject*>()->property("width").toDouble(),
             dark ? 0.0 : 1.0);
  }

  // The busy indicator draws its arc inside the box it is given, in the colour it is asked for
  // (the on-primary colour on a filled button).
  void busyIndicatorFitsItsBoxInItsColour_data() {
    QTest::addColumn<int>("box");
    QTest::newRow("on a button") << 22;
    QTest::newRow("default") << 0;
    QTest::newRow("large") << 96;
  }
  void busyIndicatorFitsItsBoxInItsColour() {
    QFETCH(int, box);
    const QByteArray size =
        box ? "width: " + QByteArray::number(box) + "; height: " + QByteArray::number(box) : "";
    Snippet s(
        "color: 'black'\nBusyIndicator { objectName: 'busy'; x: 100; y: 100; running: true;"
        " color: '#ffffff'; " +
        size + " }");
    QVERIFY(s.window);
    QQuickItem* busy = s.item("busy");
    QVERIFY(busy);
    if (box) QCOMPARE(busy->width(), qreal(box));
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), kWaitMs));
    QTest::qWait(50);
    const QImage shot = s.window->grabWindow();
    // Drawn pixels: everything that is not the black window, all inside the indicator's box (one
    // pixel of smoothing allowed), bright in the asked colour.
    const QRect inside = QRectF(busy->x(), busy->y(), busy->width(), busy->height())
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1);
    int drawn = 0;
    int brightest = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.lightness() < 24) continue;
        QVERIFY2(inside.contains(x, y), qPrintable(QStringLiteral("drawn at %1,%2").arg(x).arg(y)));
        ++drawn;
        brightest = std::max(brightest, c.lightness());
      }
    }
    QVERIFY(drawn > 0);
    QVERIFY(brightest > 200);
  }

  // A field that the page marks wrong, or whose text the validator refuses, has the error
  // outline; a plain one has the idle outline of the theme until it is focused.
  void fieldErrorOutline() {
    Snippet s(
        "Column { TextField { objectName: 'marked'; hasError: true }\n"
        "  TextField { objectName: 'refused'; text: 'abc'; validator: IntValidator {} }\n"
        "  TextField { objectName: 'plain' } }");
    QVERIFY(s.window);
    const AppThemeData& t = s.theme->theme();
    for (const char* name : {"marked", "refused"}) {
      auto* background = s.item(name)->property("background").value<QQuickItem*>();
      QObject* border = background->property("border").value<QObject*>();
      QCOMPARE(border->property("color").value<QColor>(), t.input.errorBorderColor);
      QVERIFY(border->property("width").toReal() >= 1);
    }
    auto* plain = s.item("plain")->property("background").value<QQuickItem*>();
    QCOMPARE(plain->property("border").value<QObject*>()->property("color").value<QColor>(),
             s.theme->isDark() ? t.input.enabledBorderColor : t.semantic.hairline);
  }

  // Right click on a field opens cut, copy, paste and select all; they act on the field and the
  // clipboard. A masked field gives nothing out and masks with bullets.
  void fieldEditMenu() {
    Snippet s(
        "Column { TextField { objectName: 'from'; text: 'LOC-01-02' }\n"
        "  TextField { objectName: 'to' }\n"
        "  TextField { objectName: 'secret'; text: 'pw'; echoMode: TextInput.Password } }");
    QVERIFY(s.window);
    QVERIFY(QTest::qWaitForWindowActive(s.window.get(), kWaitMs));
    auto entry = [](QQuickItem* field, const char* name) -> QQuickItem* {
      for (QQuickItem* item : field->findChildren<QQuickItem*>(QString::fromLatin1(name)))
        return item;
      return nullptr;
    };
    QQuickItem* from = s.item("from");
    QQuickItem* to = s.item("to");
    QGuiApplication::clipboard()->clear();

    click(from, Qt::RightButton);
    QQuickItem* selectAll = entry(from, "selectAll");
    QVERIFY(selectAll);
    QTRY_VERIFY(selectAll->isVisible());
    QVERIFY(!entry(from, "copy")->isEnabled());  // nothing selected yet
    click(selectAll, Qt::LeftButton);
    QTRY_COMPARE(from->property("selectedText").toString(), QStringLiteral("LOC-01-02"));

    click(from, Qt::RightButton);
    QTRY_VERIFY(entry(from, "copy")->isVisible());
    QVERIFY(entry(from, "copy")->isEnabled());
    click(entry(from, "copy"), Qt::LeftButton);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("LOC-01-02"));

    click(to, Qt::RightButton);
    QTRY_VERIFY(entry(to, "paste")->isVisible());
    click(entry(to, "paste"), Qt::LeftButton);
    QTRY_COMPARE(to->property("text").toString(), QStringLiteral("LOC-01-02"));

    QQuickItem* secret = s.item("secret");
    QCOMPARE(secret->property("displayText").toString(), QStringLiteral("\u2022\u2022"));
    QMetaObject::invokeMethod(secret, "selectAll");
    click(secret, Qt::RightButton);
    QTRY_VERIFY(entry(secret, "copy")->isVisible());
    QVERIFY(!entry(secret, "copy")->isEnabled());
    QVERIFY(!entry(secret, "cut")->isEnabled());
  }

  // The drop-down as a page binds it (its index follows the page, a choice goes to the page):
  // a click opens it and leaves the focus in the scan field, a chosen entry reaches the page
  // and the index keeps following the page afterwards. From the keyboard, Up/Down step on the
  // closed box, Enter or Space opens it, Enter chooses the highlighted entry, Esc closes it
  // without choosing, and the focus stays on the box.
  void comboBoxFollowsThePageByMouseAndKeys() {
    Snippet s(
        "Column { TextField { objectName: 'scan'; focus: true }\n"
        "  ComboBox { id: box; objectName: 'box'; label: 'Plan'; width: 200\n"
        "    property int chosen: -1; model: ['A', 'B', 'C']\n"
        "    currentIndex: box.chosen; onActivated: index => box.chosen = index } }");
    QVERIFY(s.window);
    QVERIFY(QTest::qWaitForWindowActive(s.window.get(), kWaitMs));
    QQuickItem* scan = s.item("scan");
    QQuickItem* box = s.item("box");
    QVERIFY(scan && box);
    auto* popup = box->property("popup").value<QObject*>();
    QVERIFY(popup);
    // A choice of the open pop-up, which hangs in the window's overlay.
    const std::function<QQuickItem*(QQuickItem*, int)> choiceIn = [&](QQuickItem* item, int index) {
      if (item->inherits("QQuickItemDelegate") && item->isVisible() &&
          item->property("index").toInt() == index)
        return item;
      for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = choiceIn(child, index)) return found;
      return static_cast<QQuickItem*>(nullptr);
    };
    const auto choice = [&](int index) { return choiceIn(s.window->contentItem(), index); };
    const auto key = [&](Qt::Key k) { QTest::keyClick(s.window.get(), k); };
    scan->forceActiveFocus();

    click(box, Qt::LeftButton);
    QTRY_VERIFY(popup->property("opened").toBool());
    QVERIFY(scan->hasActiveFocus());
    QTRY_VERIFY(choice(1));
    click(choice(1), Qt::LeftButton);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(box->property("chosen").toInt(), 1);
    QVERIFY(scan->hasActiveFocus());
    box->setProperty("chosen", 2);
    QCOMPARE(box->property("currentIndex").toInt(), 2);

    box->forceActiveFocus();
    key(Qt::Key_Up);
    QCOMPARE(box->property("chosen").toInt(), 1);
    key(Qt::Key_Down);
    QCOMPARE(box->property("chosen").toInt(), 2);

    key(Qt::Key_Return);
    QTRY_VERIFY(popup->property("opened").toBool());
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(box->property("chosen").toInt(), 1);
    QVERIFY(box->hasActiveFocus());

    key(Qt::Key_Space);
    QTRY_VERIFY(popup->property("opened").toBool());
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(box->property("chosen").toInt(), 1);
    QVERIFY(box->hasActiveFocus());
  }
};

QTEST_MAIN(TestStyleGallery)
#include "tst_style_gallery.moc"
