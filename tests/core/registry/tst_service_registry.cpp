/*
 * Tests ServiceRegistry: eager and lazy singletons looked up by type, loud errors for missing
 * keys, double registration and factory cycles, and the order of teardown. The test types log
 * their destruction into g_destroyed, so teardown order can be compared as a list of names.
 * LooksUpWhenDestroyed queries the registry from inside its own destructor and stores what it
 * found in static members, because the object is gone by the time the test reads them.
 * ScopedTestRegistry replaces ServiceRegistry::current for one scope, and locate resolves through
 * that current registry.
 */
#include <QtTest>

#include "core/registry/service_registry.h"
#include "support/test_registry.h"

namespace {
// Shared by every test function, so each test that compares it clears it first.
QStringList g_destroyed;

struct Alpha {
  ~Alpha() { g_destroyed << "Alpha"; }
};
struct Beta {
  ~Beta() { g_destroyed << "Beta"; }
};
struct Gamma {
  ~Gamma() { g_destroyed << "Gamma"; }
};
// Empty types; only their names matter, because the cycle error must mention both.
struct CycleA {};
struct CycleB {};

// Looks others up while it is destroyed, as a client aborting its requests on the way out does.
struct LooksUpWhenDestroyed {
  explicit LooksUpWhenDestroyed(ServiceRegistry& r) : registry(r) {}
  ~LooksUpWhenDestroyed() {
    // find returns a pointer or null, and the test below expects it never to run a factory.
    foundGone = registry.find<Alpha>();
    foundNeverMade = registry.find<Beta>();
    foundAlive = registry.find<Gamma>();
  }
  ServiceRegistry& registry;
  static inline Alpha* foundGone = nullptr;
  static inline Beta* foundNeverMade = nullptr;
  static inline Gamma* foundAlive = nullptr;
};
}  // namespace

class TestServiceRegistry : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Registering runs nothing. The first get runs the factory once, and later gets return the same
  // address.
  void lazyFactoryRunsOnceAtFirstLookup() {
    ServiceRegistry registry;
    int made = 0;
    registry.registerLazySingleton<Alpha>([&] {
      ++made;
      return std::make_unique<Alpha>();
    });
    QVERIFY(registry.isRegistered<Alpha>());
    QVERIFY(!registry.isCreated<Alpha>());
    QCOMPARE(made, 0);
    Alpha* first = &registry.get<Alpha>();
    QCOMPARE(&registry.get<Alpha>(), first);
    QCOMPARE(made, 1);
    QVERIFY(registry.isCreated<Alpha>());
  }

  void missingKeyAndDoubleRegistrationAreLoud() {
    ServiceRegistry registry;
    try {
      registry.get<Beta>();
      QFAIL("lookup of an unregistered key must throw");
    } catch (const RegistryError& e) {
      // The error text has to name the missing type.
      QVERIFY(QString(e.what()).contains("Beta"));
    }
    registry.registerSingleton(std::make_unique<Beta>());
    QVERIFY_THROWS_EXCEPTION(RegistryError, registry.registerSingleton(std::make_unique<Beta>()));
    g_destroyed.clear();
  }

  void factoryCycleIsDetected() {
    ServiceRegistry registry;
    // Each factory looks up the other type, so get<CycleA> re-enters through CycleB back to
    // CycleA.
    registry.registerLazySingleton<CycleA>([&] {
      registry.get<CycleB>();
      return std::make_unique<CycleA>();
    });
    registry.registerLazySingleton<CycleB>([&] {
      registry.get<CycleA>();
      return std::make_unique<CycleB>();
    });
    try {
      registry.get<CycleA>();
      QFAIL("a cycle must throw");
    } catch (const RegistryError& e) {
      const QString what = e.what();
      QVERIFY2(what.contains("cycle") && what.contains("CycleA") && what.contains("CycleB"),
               qPrintable(what));
    }
    // The failed lookup leaves nothing half-made behind.
    QVERIFY(!registry.isCreated<CycleA>());
    // A second attempt still reports an error instead of returning something made halfway.
    QVERIFY_THROWS_EXCEPTION(RegistryError, registry.get<CycleA>());
  }

  // Gamma is created at registration, Beta at its first get, and Alpha last. Destruction runs in
  // reverse creation order (Alpha, Beta, Gamma), while registrationOrder keeps registration order,
  // with Alpha first.
  void teardownInReverseCreationOrder() {
    g_destroyed.clear();
    {
      ServiceRegistry registry;
      registry.registerLazySingleton<Alpha>([] { return std::make_unique<Alpha>(); });
      registry.registerLazySingleton<Beta>([] { return std::make_unique<Beta>(); });
      registry.registerSingleton(std::make_unique<Gamma>());
      registry.get<Beta>();  // created after Gamma, before Alpha
      registry.get<Alpha>();
      QCOMPARE(registry.registrationOrder().size(), 3);
      QVERIFY(registry.registrationOrder().at(0).contains("Alpha"));
    }
    QCOMPARE(g_destroyed, QStringList({"Alpha", "Beta", "Gamma"}));
  }

  // During teardown a lookup finds what is still alive and never runs a factory: an instance
  // destroyed already, or one never made, is absent.
  void lookupsDuringTeardownMakeNothing() {
    // Creation order is Gamma, LooksUpWhenDestroyed, then Alpha. Teardown destroys Alpha first,
    // then LooksUpWhenDestroyed, which finds Alpha gone, Beta never made with its factory not run,
    // and Gamma still alive; Gamma is destroyed last.
    g_destroyed.clear();
    int betasMade = 0;
    {
      ServiceRegistry registry;
      registry.registerSingleton(std::make_unique<Gamma>());
      registry.registerLazySingleton<LooksUpWhenDestroyed>(
          [&registry] { return std::make_unique<LooksUpWhenDestroyed>(registry); });
      registry.registerLazySingleton<Alpha>([] { return std::make_unique<Alpha>(); });
      registry.registerLazySingleton<Beta>([&betasMade] {
        ++betasMade;
        return std::make_unique<Beta>();
      });
      registry.get<LooksUpWhenDestroyed>();
      registry.get<Alpha>();  // made last, so destroyed first
    }
    QCOMPARE(betasMade, 0);
    QCOMPARE(LooksUpWhenDestroyed::foundGone, nullptr);
    QCOMPARE(LooksUpWhenDestroyed::foundNeverMade, nullptr);
    QVERIFY(LooksUpWhenDestroyed::foundAlive != nullptr);
    // Beta was never created, so it never appears in the destruction log.
    QCOMPARE(g_destroyed, QStringList({"Alpha", "Gamma"}));
  }

  // Inside the scope, current() and locate go to the scoped registry; on leaving, the previous
  // registry is current again.
  void testsInstallTheirOwnCurrentRegistry() {
    ServiceRegistry* before = &ServiceRegistry::current();
    {
      ScopedTestRegistry registry;
      registry->registerSingleton(std::make_unique<Alpha>());
      QVERIFY(&ServiceRegistry::current() == &*registry);
      QVERIFY(&locate<Alpha>() == &registry->get<Alpha>());
    }
    QVERIFY(&ServiceRegistry::current() == before);
  }
};

QTEST_GUILESS_MAIN(TestServiceRegistry)
#include "tst_service_registry.moc"
