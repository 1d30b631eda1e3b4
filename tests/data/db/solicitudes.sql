-- A small set of requests over a few code rows, enough for every saved query to return rows,
-- skip rows and leave names empty where a lookup is missing. The code tables it fills start
-- empty, so the rows each query returns are the ones below whatever sample the build loads.
DELETE FROM PROVINCIAS; DELETE FROM MUNICIPIOS; DELETE FROM REGLAMENTOS;
DELETE FROM TIPO_ACTIVIDADES_M; DELETE FROM PRODUCTOS; DELETE FROM VARIEDADES;
DELETE FROM UNIDADES_MEDIDA; DELETE FROM IDENTIFICACION_GARANTIAS; DELETE FROM GARANTIAS_PRODUCTOS;
DELETE FROM ENTIDADES_CERT; DELETE FROM CURSOS; DELETE FROM KEVOS;

INSERT INTO PROVINCIAS VALUES (41, 'Norvia', 'S'), (29, 'Alcenda', 'N');
INSERT INTO MUNICIPIOS VALUES (41, 5, 905, 'Villaverde'), (41, 12, 912, 'Alcolar'),
                              (29, 3, 803, 'Peñarrubia');
INSERT INTO REGLAMENTOS VALUES (23, 'Cultivos de invernadero', 2, 0, 0, 0), (10, 'Olivar', 1, 100, 5, 20);
INSERT INTO TIPO_ACTIVIDADES_M VALUES (1, 'Almazara'), (2, 'Envasado');
INSERT INTO PRODUCTOS VALUES (1, '120', 'Tomate', 'Kg', 23, 'A', 1, 0), (2, '300', 'Aceituna', 'Kg', 10, 'A', 0, 1);
INSERT INTO VARIEDADES VALUES ('120', 23, 7, 'Raf'), ('300', 10, 4, 'Picual');
INSERT INTO UNIDADES_MEDIDA VALUES (1, 'HAS.', 'Hectáreas'), (2, 'M2', 'Metros cuadrados');
INSERT INTO IDENTIFICACION_GARANTIAS VALUES (5, 'Producción integrada'), (6, 'Ecológico');
INSERT INTO GARANTIAS_PRODUCTOS VALUES (5, '120'), (5, '300');
INSERT INTO ENTIDADES_CERT VALUES ('EC2', 'Agrocontrol'), ('EC1', 'Certificadora Uno');
INSERT INTO CURSOS VALUES ('01', 'O', 'Curso básico', 'Centro Norte', NULL),
                          ('02', 'O', 'Curso avanzado', 'Centro Sur', NULL),
                          ('9', 'M', 'Otros cursos', NULL, 'Sin fecha'),
                          ('20', 'M', 'Manipulación', NULL, 'Prácticas');
INSERT INTO KEVOS VALUES (3, 'Escuela Agraria', 41, 5), (1, 'Aula Móvil', 29, 3);
INSERT INTO TITULACIONES (C_TITULACION, D_TITULACION) VALUES ('T1', 'Ingeniero Agrónomo'),
                                                        ('T2', 'Ingeniero Técnico'), ('T3', 'Técnico');

-- Operator requests of kind O (1 and 5) and M (2), a grouping's recognition (3), a union (4).
INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, T_CIFNIF_TIT) VALUES
    (101, 1, '1', 'O', 'B11111111'), (102, 2, '1', 'M', 'B22222222'), (103, 3, '2', NULL, 'G33333333'),
    (104, 4, '3', NULL, 'G44444444'), (105, 5, '1', 'O', 'A55555555');

-- Request 1: the director with two courses, an external firm without a person and without courses.
INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, C_TITULACION, T_TITULACION,
    F_TITULACION, T_POSTGRADO, F_POSTGRADO, T_DNINIF_ST, T_NOMBRE_ST, T_APELLIDO1_ST, T_APELLIDO2_ST,
    T_CIFNIF, T_RAZONSOCIAL, DIRECTOR, T_PLANESTUDIOS) VALUES
    (1, 7, 'P', 'T1', 'Ingeniero Agrónomo', '2001-05-10', 'S', '2003-01-20', '12345678Z', 'Ana', 'Ruiz',
     'Gómez', NULL, NULL, 1, 0),
    (1, 8, 'E', 'T2', 'Ingeniero Técnico', NULL, 'N', NULL, NULL, NULL, NULL, NULL, 'B99999999',
     'Asesores SL', 0, 1),
    (2, 9, 'C', 'T3', 'Técnico', NULL, 'N', NULL, '87654321X', 'Eva', 'Sanz', NULL, NULL, NULL, 1, 0);
INSERT INTO SOL_TITULOS_SSTT VALUES (1, 1, 7, '02', NULL, NULL), (2, 1, 7, '01', NULL, NULL),
                                    (3, 2, 9, '20', '2020-03-01', 3);
INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC, T_OBSERVACIONES) VALUES
    (1, 4, 'UHC Sur', NULL), (1, 3, 'UHC Norte', 'Regadío'), (3, 5, 'Única', NULL);
INSERT INTO SOL_UNIDADES_AGROLOGICAS (CI_SOLICITUD, CI_UNIAGRO, D_UNIAGRO) VALUES (1, 1, 'Vega'), (3, 2, 'Loma');
INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, T_NOMBRE, T_APE1,
    T_APE2, T_DOMICILIO, C_PROVINCIA, C_MUNICIPIO, T_CODPOS, T_TELEFONO, T_FAX, L_ROTACION) VALUES
    (1, 12, 'F', '22222222J', 'Luis', 'Álvarez', 'Mora', 'C/ Baja 2', 41, 999, '41002', NULL, NULL, 1),
    (1, 11, 'F', '11111111H', 'Juan', 'Pérez', NULL, 'C/ Mayor 1', 41, 905, '41001', '600000000', NULL, 0),
    (3, 14, 'F', '33333333P', 'Zoe', 'Abad', NULL, NULL, 29, 803, NULL, NULL, NULL, 0),
    (3, 13, 'J', 'B33333333', 'Agrícola', NULL, NULL, NULL, 29, 803, NULL, NULL, NULL, 0);
INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) VALUES
    (1, 23, '120', 1500.5), (1, 10, '300', 800);
INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, N_CANTIDAD) VALUES
    (1, 23, '120', 5, 1000), (1, 10, '300', 5, 700);
INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, C_REGLAMENTO, C_PRODUCTO, CI_OPERMAN, C_REGISTRO,
    T_NOMBRE, T_REGISTRO_IND, N_CANTIDAD) VALUES
    (1, 23, '120', 10, '010400124', 'Almacén Dos', NULL, 250),
    (1, 23, '120', 9, '010400123', 'Almacén Uno', 'IND1', 500);

-- Parcels of request 1: two of the greenhouse activity (one with every lookup missing but the
-- municipality) and one of the olive activity.
INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, CI_EXPLOTACION,
    C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, C_NORDENCE, C_IDPARCELA,
    C_PARCELAAG, TIPO_SUPERFICIE, C_VARIEDAD, C_CICLO1, C_VARCICLO1, C_CICLO2, C_VARCICLO2, C_CICLO3,
    C_VARCICLO3, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD, CI_SERTEC, CI_UHC, CI_UNIAGRO) VALUES
    (1, 23, '120', 21, 41, 905, 1, 15, '3', 0, '1', 'A', '41905001000150000300', 'R', 7, 120, 7,
     NULL, NULL, NULL, NULL, 11, 2.5, 'HAS.', 7, 3, 1),
    (1, 23, '120', 22, 41, 912, 2, 7, '1', 0, '2', 'B', NULL, NULL, 99, NULL, NULL, NULL, NULL, NULL,
     NULL, 12, 5000, 'M2', 8, NULL, NULL),
    (1, 10, '300', 23, 29, 803, 4, 8, '2', 1, '3', 'C', '29803004000080000201', 'S', 4, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, 1, 'HAS.', 7, 4, NULL);

-- Request 2, kind M: one complete handling activity and one whose guarantee the product does not
-- admit (not listed).
INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA, CI_SERTEC,
    N_CANTIDAD, T_REGISTRO_IND) VALUES (2, 2, 23, '120', 5, 9, 300, 'RI-2'), (2, 2, 23, '120', 6, 9, 50, NULL);
INSERT INTO SOL_OPER_MANIPULADORES_M (CI_SOLICITUD_PARA, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA,
    CI_SERTEC, CI_OPERMAN, C_REGISTRO, T_NOMBRE, T_REGISTRO_IND, N_CANTIDAD) VALUES
    (2, 2, 23, '120', 5, 9, 3, '020300001', 'Envasadora', 'IND9', 100),
    (2, 2, 23, '120', 6, 9, 4, '020300002', 'Otra', NULL, 10);
INSERT INTO SOL_OPER_PROVEEDORES (CI_SOLICITUD_DE, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA,
    CI_SERTEC, CI_OPERPROV, C_REGISTRO, T_NOMBRE, N_CANTIDAD) VALUES
    (2, 2, 23, '120', 5, 9, 4, '030100002', 'Cosechero', 80);
INSERT INTO SOL_MARCAS_COMERCIALES_M (CI_SOLICITUD, C_TIPOACT, C_REGLAMENTO, C_PRODUCTO, C_GARANTIA,
    CI_SERTEC, T_MARCA_COMERCIAL, N_CANTIDAD) VALUES
    (2, 2, 23, '120', 5, 9, 'Sol de Norvia', 60), (2, 2, 23, '120', 5, 9, 'amanecer', 40);

-- Request 3: parcels of a grouping, one of them with a producer that is not stored.
INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA,
    RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR, CI_UHC, CI_UNIAGRO) VALUES
    (3, 32, 41, 905, 1, 2, NULL, 300, 'M2', 14, NULL, NULL),
    (3, 31, 29, 803, 4, 8, '2', 1.25, 'HAS.', 13, 5, 2),
    (3, 33, 29, 803, 4, 9, '1', 2, 'HAS.', 99, NULL, NULL);

-- Request 4: the member groupings of a union.
INSERT INTO SOL_APIS_UNION (CI_SOLICITUD, C_REGISTRO_API, D_API) VALUES
    (4, '041200001', 'API Uno'), (4, '041100002', 'API Dos');
