#pragma once

class DemoClient;
class ERPApp;

// Registers what a real window needs in the demo client's registry: the preference cache, the
// theme services and the root object, with the root object's language and theme wiring.
ERPApp& registerDemoApp(DemoClient& client);
