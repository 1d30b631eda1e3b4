#pragma once
// The code tables of handling activities the editor tests share, over the sample database.

namespace {

// Beside the sample's "Olivar" and "Cultivos de invernadero" (one type, one guarantee and one
// product each): one regulation under two types, one whose type is no handling type, one with
// two products under its guarantee, one without guarantees, one with production products
// only. "007" is a product code with leading zeros, under two regulations.
inline const char* const kCodigosManipulacion = R"(
INSERT INTO TIPO_ACTIVIDADES_M VALUES (4, 'Extracción'), (5, 'Envasado de aceite');
INSERT INTO REGLAMENTOS VALUES (40, 'Aceite de oliva', 4, 0, 0, 0), (41, 'Aceite de oliva', 5, 0, 0, 0),
    (70, 'Sin tipo', 9, 0, 0, 0), (80, 'Frutas', 1, 0, 0, 0), (90, 'Sin garantías', 1, 0, 0, 0),
    (95, 'Solo producción', 1, 0, 0, 0);
INSERT INTO PRODUCTOS VALUES (40, '007', 'Aceite virgen', 'Litros', 40, 'M', 0, 0),
    (41, '008', 'Aceite extra', 'Litros', 40, 'M', 0, 0), (42, '007', 'Aceite virgen', 'Litros', 41, 'M', 0, 0),
    (70, '700', 'Orujo', 'Kg', 70, 'M', 0, 0), (80, '801', 'Naranja', 'Kg', 80, 'A', 0, 0),
    (81, '802', 'Limón', 'Cajas', 80, 'A', 0, 0), (90, '900', 'Nada', 'Kg', 90, 'M', 0, 0),
    (95, '950', 'Trigo', 'Kg', 95, 'O', 0, 0);
INSERT INTO IDENTIFICACION_GARANTIAS VALUES (7, 'Frutas PI');
INSERT INTO GARANTIAS_PRODUCTOS VALUES (6, '007'), (5, '008'), (7, '801'), (7, '802'), (5, '950');
)";

}  // namespace
