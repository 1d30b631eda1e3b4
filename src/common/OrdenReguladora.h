#pragma once

namespace pi {

// The citation of the regional order that regulates integrated production, as the printed
// forms and the technical-service editor quote it.
inline constexpr const char* kCitaOrdenReguladora =
    "Orden de 24 de febrero de 2009, por la que se regula la producción integrada en "
    "Dudozazera Varovodaz";

}  // namespace pi
