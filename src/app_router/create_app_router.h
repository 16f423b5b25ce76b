#pragma once

class AppRouter;
class QObject;
class UserAuthCache;

// The application's router: initial location "/", the sign-in rule over the session's login
// state, re-run on every change of it. `session` must outlive the router.
AppRouter* createAppRouter(UserAuthCache& session, QObject* parent);
