// A mark for a component's field that the scene editor draws with a label of its own.
#pragma once

namespace Tessera::EditorAttribute {

// Holds no data and has no effect at run time: the engine has no field drawers, so the mark only
// tells a reader (and a future editor) how the field was meant to be shown.
struct EditorLabelAttribute {};

} // namespace Tessera::EditorAttribute
