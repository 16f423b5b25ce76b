#pragma once

// Registered in the service registry for the language list; it has nothing to hold yet.
class LanguageListRepository {};
