// A game module built against an engine function that does not exist. Normal module links refuse it; this
// one is linked with undefined symbols allowed, so that the engine's loader meets the missing symbol.
namespace Orvax::Platform {
int NoSuchEngineFunction(int);
}

namespace {
const int gAnswer = Orvax::Platform::NoSuchEngineFunction(7);
}

extern "C" int UndefinedSymbolModuleAnswer() { return gAnswer; }
