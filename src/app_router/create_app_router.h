#pragma once

class AppRouter;
class QObject;

// The application's router: initial location "/", the sign-in rule over the session's login
// state, re-run on every change of it.
AppRouter* createAppRouter(QObject* parent);
