#pragma once

// Every error number the program raises or tests for, each with one name. The numbers are
// the ones the error log the user sends in already knows; the engine's results are mapped
// onto them in one place (platform/db/Error.cpp).
namespace pi::errores {

// Raised by the program's own procedures.
constexpr long ArgumentoNoValido = 5;     // a call that cannot be made now (no such row, ...)
constexpr long Desbordamiento = 6;        // a number outside the range it must fit in
constexpr long FueraDeIntervalo = 9;      // no such grid column key or matrix cell
constexpr long TiposNoCoinciden = 13;     // a text that is not a number where one is needed
constexpr long EntradaSalida = 57;        // a file opened whose writing or closing failed
constexpr long PermisoDenegado = 70;      // a file that cannot be opened for writing
constexpr long AccesoRuta = 75;           // a file or folder that cannot be reached
constexpr long UsoNoValidoDeNulo = 94;    // a null where a value is needed
constexpr long MiembroNoAdmitido = 438;   // a detail editor without the member asked for
constexpr long ControlInexistente = 730;  // a control name the form does not have

// The database engine.
constexpr long SinRegistroActual = 3021;     // a list read with no current row
constexpr long ClaveDuplicada = 3022;        // duplicate primary key / unique index
constexpr long FicheroNoEncontrado = 3024;   // database file not found (or none open)
constexpr long SoloLectura = 3027;           // database or object is read-only
constexpr long DiscoLleno = 3035;            // disk full / out of memory
constexpr long RutaNoEncontrada = 3044;      // folder of the database not found
constexpr long PocosParametros = 3061;       // a statement run without all its parameters
constexpr long SintaxisSql = 3075;           // a statement, table or column name not valid
constexpr long Generico = 3146;              // any other engine failure
constexpr long TablaBloqueada = 3218;        // table locked (shared-cache lock)
constexpr long Bloqueada = 3260;             // locked by another user (busy)
constexpr long ElementoNoEncontrado = 3265;  // no such column, parameter or saved query
constexpr long CampoNulo = 3314;             // NOT NULL violated
constexpr long ReglaValidacion = 3317;       // CHECK or foreign key violated
constexpr long FormatoNoReconocido = 3343;   // not a database, or wrong key
constexpr long AbiertaExclusiva = -1024;     // database held exclusively by another program
constexpr long SinPermiso = -3265;           // no permission to open the file
constexpr long ClavePrimariaDuplicada = -2147217887;  // a key change that would duplicate rows
// The other lock conflicts the data-access object waits out, as the engine numbers them.
constexpr long BloqueoAlGuardar = 3046;
constexpr long BloqueoRegistro = 3158;
constexpr long BloqueoCampo = 3164;
constexpr long BloqueoEnOtroEquipo = 3186;
constexpr long BloqueoAlLeer = 3187;
constexpr long BloqueoEnEsteEquipo = 3188;
constexpr long BloqueoOtroUsuario = 3202;
constexpr long BloqueoOtroProceso = 3624;

// The data-access object's own.
constexpr long FilaBorrada = 9000;             // the row is gone (another user deleted it)
constexpr long ActualizacionRechazada = 9003;  // row locked by a connected user
constexpr long BorradoRechazado = 9004;        // row locked by a connected user
constexpr long CampoInexistente = 9005;        // column not in the row buffer or the catalogue
constexpr long TipoNoControlado = 9011;        // column type with no quoting rule

// Opening a document through the shell: its results as the report numbers them, and this
// base plus the shell's own result for the rest (31 no associated program, ...).
constexpr long SinMemoria = 7;
constexpr long DllNoEncontrada = 48;
constexpr long ArchivoNoEncontrado = 53;
constexpr long RutaInexistente = 76;
constexpr long DdeFallido = 285;
constexpr long DdeSinRespuesta = 286;
constexpr long BaseShell = -2147220456;

}  // namespace pi::errores
