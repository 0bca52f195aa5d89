// The stream description of InputEventPoint.
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

#include "Tessera/Scripts/Basic/FileSystemIO.h"

namespace Tessera::CreativeTracker {

// Describes an input point to the serializer by pairing each member pointer with its field name in
// the stream. The key codes also pass the enum's class and library names, which the plain number
// fields do not need.
const Engine::Nrbf::ClassTable<InputEventPoint>& InputEventPoint::NrbfClass() {
    // A static local is built once, on the first call, so the returned reference stays valid
    // afterwards.
    static const auto table = Engine::Nrbf::ClassTable<InputEventPoint>("Tessera.CreativeTracker.InputEventPoint",
                                                                        std::string(Basic::FileSystemIO::kFrameworkLibrary))
                                  .Field<&InputEventPoint::frame>("frame")
                                  .EnumArrayField<&InputEventPoint::keyCodes>("keyCodes", std::string(kKeyCodeClass),
                                                                              std::string(kKeyCodeLibrary))
                                  .Field<&InputEventPoint::jx>("jx")
                                  .Field<&InputEventPoint::jy>("jy");
    return table;
}

} // namespace Tessera::CreativeTracker
