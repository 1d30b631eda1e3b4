-- Four requests for the export file, one of each kind the file is named after: an operator
-- of kind O (10), a grouping of producers of kind M (11), a grouping's recognition (12) and a
-- union's (13). They hold Nulls, empty texts, accents, blanks around values and empty dates;
-- request 11 has no notification row.
INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD,
    INSCRIPCION_O_MODIFICACION, F_SOLICITUD, F_AUDITORIA, N_CAMPANYA, N_COMPARACION_SIGPAC,
    C_CRITERIO_CONSTITUCION, C_TIPO_PERSONA, T_CIFNIF_TIT, T_NOMBRE_TIT, T_APE1_TIT, T_APE2_TIT,
    T_DOMICILIO_TIT, T_CODPOS_TIT, T_TELEFONO_TIT, T_FAX_TIT, T_EMAIL_TIT, C_PROVINCIA,
    C_MUNICIPIO, C_PROVINCIA_PRE, C_ENTIDAD_CERT, T_API, T_NOMBRE_REP, T_APE1_REP, T_APE2_REP,
    T_CIFNIF_REP, T_CARGO_REP, C_PRODUCTO, L_UNION_MINSUP, L_UNION_MIN50, T_UNION_EXCEDE) VALUES
    (210, 10, '1', 'O', 'A', '2024-03-05', NULL, 2024, 2023, 2, 'J', 'B10101010',
     '  Cooperativa Ñandú  ', NULL, '', 'Camino Viejo, 3 - Cortijo «La Era»', '41005',
     '954000000', NULL, 'coop@ejemplo.es', 41, 5, 41, 'EC1', 'N', 'José', 'Muñoz', 'Peña',
     '12345678Z', 'Presidente', NULL, NULL, NULL, NULL),
    (211, 11, '1', 'M', 'M', '2024-01-15', '2023-11-30', 2023, NULL, NULL, 'J', 'B20202020',
     'Almazara del Río SAT', NULL, NULL, 'Polígono Industrial, nave 4', '29003', NULL,
     '952111111', NULL, 29, 3, 29, 'EC2', 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL),
    (212, 12, '2', NULL, NULL, '2024-02-29', NULL, 2024, 2023, 1, 'J', 'G30303030',
     'Agrupación Olivarera', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 41, 905, NULL, 'EC1',
     NULL, NULL, NULL, NULL, NULL, 'Gerente', '300', NULL, NULL, NULL),
    (213, 13, '3', NULL, '', NULL, NULL, 2025, 2024, 3, 'J', 'G40404040',
     'Unión de Agrupaciones del Sur', NULL, NULL, 'Plaza Mayor 1', '29001', '952000000', NULL,
     'union@ejemplo.es', 29, 3, 29, NULL, NULL, 'Ana', 'Díaz', NULL, '11111111H', 'Secretaria',
     '120', 'S', 'N', 'S');

INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, C_PROVINCIA, C_MUNICIPIO, T_DOMICILIO_NOT,
    T_CODPOS_NOT, T_TELEFONO_NOT, T_FAX_NOT, T_EMAIL_NOT) VALUES
    (10, 41, 12, ' Apartado 15 ', '41012', NULL, '', 'avisos@ejemplo.es'),
    (12, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (13, 29, 803, 'Plaza Mayor 1, 2º', '29001', '952000000', '952000001', NULL);

-- The sections' records. Request 10 (kind O): two technical services, one with two courses
-- (one with the zero date and no centre) and one without; a backup course under the backup
-- code that never appears; two activities, the second of a greenhouse regulation with the
-- product "007", each followed by its parcels, handlers and guarantees; a brand of a
-- production activity, which is never exported; a presented document.
INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, C_TITULACION,
    T_TITULACION, F_TITULACION, T_POSTGRADO, F_POSTGRADO, T_DNINIF_ST, T_NOMBRE_ST,
    T_APELLIDO1_ST, T_APELLIDO2_ST, T_CIFNIF, T_RAZONSOCIAL, DIRECTOR, T_PLANESTUDIOS) VALUES
    (10, 1, 'P', '01', 'Ingeniero Agrónomo', '2001-06-30', 'S', '2005-01-15', '28000000A',
     'Luis', 'García', 'López', NULL, NULL, 1, 0),
    (10, 2, 'E', 'A', 'Técnico', NULL, 'N', NULL, NULL, NULL, NULL, NULL, 'B99999999',
     'Asesores del Sur SL', 0, 1);
INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO, CI_KEVO) VALUES
    (10, 1, 'CUR01', '2010-05-20', 3),
    (9999999999, 1, 'RESPALDO', '2010-01-01', 1),
    (10, 1, 'CUR02', '1899-12-30', NULL);
INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) VALUES
    (10, 10, '300', 12.5),
    (10, 23, '007', 0);
INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, CI_EXPLOTACION,
    C_VARIEDAD, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC,
    N_SUPERFICIE, C_UNIDAD, CI_UHC, CI_SERTEC, CI_PRODUCTOR, CI_UNIAGRO, TIPO_SUPERFICIE,
    C_NORDENCE, C_IDPARCELA, C_CICLO1, C_VARCICLO1, C_CICLO2, C_VARCICLO2, C_CICLO3,
    C_VARCICLO3, C_PARCELAAG) VALUES
    (10, 10, '300', 1, 5, 41, 12, 3, 45, '2', 'A', 1.5, 'HAS.', NULL, 1, NULL, NULL, 'R', '12',
     'ID-1', NULL, NULL, NULL, NULL, NULL, NULL, '41012003000450000200'),
    (10, 23, '007', 3, 17, 41, 12, 4, 7, '1', 'B', 0.25, 'M2', NULL, 2, NULL, 1, 'S', '14',
     'ID-3', 7, 11, 8, 12, 9, 13, '41012004000070000100'),
    (10, 10, '300', 2, NULL, 41, 12, 3, 46, NULL, NULL, 0, 'HAS.', NULL, 1, NULL, NULL, NULL,
     '13', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (10, 23, '7', 4, NULL, 41, 12, 4, 8, '1', NULL, 1, 'HAS.', NULL, 2, NULL, NULL, 'S', '15',
     'ID-4', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, C_REGLAMENTO, C_PRODUCTO, CI_OPERMAN,
    C_REGISTRO, T_NOMBRE, T_REGISTRO_IND, N_CANTIDAD) VALUES
    (10, 10, '300', 1, '12345', 'Almazara Uno', '21.0001/SE', 100),
    (10, 10, '300', 2, '123456789', 'Almazara Dos', NULL, 2.25);
INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA,
    N_CANTIDAD) VALUES (10, 10, '300', 3, 1000);
INSERT INTO SOL_MARCAS_COMERCIALES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, T_MARCA_COMERCIAL,
    N_CANTIDAD) VALUES (10, 10, '300', 'Marca no exportada', 5);
INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) VALUES
    (10, 12, '2024-03-01', 'G');

-- Request 11 (kind M): the technical service its activities name, with a course; two handling
-- activities, the first with two suppliers, a handler and a brand of 30 characters, the second
-- with none.
INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, C_TITULACION,
    T_TITULACION, F_TITULACION, T_POSTGRADO, F_POSTGRADO, T_DNINIF_ST, T_NOMBRE_ST,
    T_APELLIDO1_ST, T_APELLIDO2_ST, T_CIFNIF, T_RAZONSOCIAL, DIRECTOR, T_PLANESTUDIOS) VALUES
    (11, 1, 'C', '02', 'Ingeniera Técnica Agrícola', '2008-09-15', 'N', NULL, '29000000B',
     'Marta', 'Ruiz', NULL, NULL, NULL, 1, 1);
INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO, F_CURSO, CI_KEVO) VALUES
    (11, 1, 'CUR03', '2012-03-08', 4);
INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA,
    CI_SERTEC, N_CANTIDAD, T_REGISTRO_IND) VALUES
    (11, 2, 10, '300', 1, 1, 12.5, 'RI-29/123'),
    (11, 3, 10, '300', 2, 1, 0, NULL),
    (12, 2, 10, '300', 1, 1, 5, NULL);
INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO,
    C_GARANTIA, CI_SERTEC, CI_OPERPROV, C_REGISTRO, T_NOMBRE, N_CANTIDAD) VALUES
    (11, 2, 10, '300', 1, 1, 1, '54321', 'Proveedor Uno', 500.5),
    (11, 2, 10, '300', 1, 1, 2, '987654321', 'Proveedor Dos', 0);
INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO,
    C_GARANTIA, CI_SERTEC, CI_OPERMAN, C_REGISTRO, T_NOMBRE, T_REGISTRO_IND, N_CANTIDAD) VALUES
    (11, 2, 10, '300', 1, 1, 1, '777', 'Envasadora', 'RI-1', 10);
INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO,
    C_GARANTIA, CI_SERTEC, T_MARCA_COMERCIAL, N_CANTIDAD) VALUES
    (11, 2, 10, '300', 1, 1, 'Oro Líquido de la Sierra Sur 1', 250);

-- Request 12 (a grouping's recognition, no activity kind): crop units, producers in and out of
-- rotation, parcels with small and large surfaces, an agrological unit that one parcel names
-- (another names one the request has not), a presented document and one that is not; its
-- handling-activity row is never read.
INSERT INTO SOL_UNIDADES_AGROLOGICAS (CI_SOLICITUD, CI_UNIAGRO, D_UNIAGRO) VALUES
    (12, 3, 'Vega');
INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC, T_OBSERVACIONES) VALUES
    (12, 1, 'Olivar de sierra', 'Sin riego'),
    (12, 2, NULL, NULL);
INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, T_NOMBRE,
    T_APE1, T_APE2, T_DOMICILIO, C_PROVINCIA, C_MUNICIPIO, T_CODPOS, T_TELEFONO, T_FAX,
    L_ROTACION) VALUES
    (12, 1, 'F', '11111111H', 'Ana', 'Díaz', NULL, 'C/ Real 1', 41, 12, '41012', '955000000',
     NULL, 1),
    (12, 2, 'J', 'B55555555', 'Finca SL', NULL, NULL, NULL, 41, 905, NULL, NULL, '955000001',
     0);
INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO,
    C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR, CI_UHC, CI_UNIAGRO) VALUES
    (12, 1, 41, 12, 3, 45, '2', 2.5, 'HAS.', 1, 1, NULL),
    (12, 2, 41, 12, 3, 46, NULL, 0.000001, 'M2', 2, 1, 7),
    (12, 3, 41, 905, 1, 1, '10', 999.999999, 'HAS.', 1, 2, 3);
INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) VALUES
    (12, 5, '2024-02-01', 'S'),
    (12, 6, NULL, 'N');

-- Request 13 (a union): its member groupings, a short register number and a full one, and a
-- presented document without its obligation mark.
INSERT INTO SOL_APIS_UNION (CI_SOLICITUD, C_REGISTRO_API, D_API) VALUES
    (13, '123', 'API Uno'),
    (13, '123456789', 'API Dos');
INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION, L_OBLIGATORIO) VALUES
    (13, 1, '2024-03-01', NULL);
