#pragma once
// The text of the last failure the windowing layer reported, for messages that say why.

namespace Orvax::Platform {

/// Empty when none has been reported yet.
const char* LastError();

}  // namespace Orvax::Platform
