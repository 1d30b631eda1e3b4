-- Requests for the template downloads and imports, over code rows of their own (the code tables
-- below start empty). Provinces 41 and 11 belong to the region, 29 does not; every municipality's
-- cadastral code differs from its statistical one. Request 1 is an operator that groups
-- producers (API mark), request 2 a single operator, request 3 the recognition of a grouping
-- of producers with its parcels, request 4 an operator without rows.
DELETE FROM PROVINCIAS; DELETE FROM MUNICIPIOS; DELETE FROM REGLAMENTOS; DELETE FROM PRODUCTOS;
DELETE FROM VARIEDADES; DELETE FROM UNIDADES_MEDIDA;

INSERT INTO PROVINCIAS VALUES (41, 'Norvia', 'S'), (11, 'Costamar', 'S'), (29, 'Alcenda', 'N');
INSERT INTO MUNICIPIOS VALUES (41, 5, 905, 'Villaverde'), (41, 12, 912, 'Alcolar'),
                              (11, 7, 850, 'Puerto Alto'), (29, 3, 803, 'Peñarrubia');
INSERT INTO REGLAMENTOS VALUES (23, 'Cultivos de invernadero', 2, 0, 0, 0),
                               (10, 'Olivar', 1, 100, 5, 20);
INSERT INTO PRODUCTOS VALUES (1, '120', 'Tomate', 'Kg', 23, 'A', 1, 0),
                             (2, '300', 'Aceituna', 'Kg', 10, 'A', 0, 1);
INSERT INTO VARIEDADES VALUES ('120', 23, 7, 'Raf'), ('120', 23, 8, 'Cherry'),
                              ('300', 10, 4, 'Picual');
INSERT INTO UNIDADES_MEDIDA VALUES (1, 'HAS.', 'Hectáreas'), (2, 'M2.', 'Metros cuadrados');

INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, T_CIFNIF_TIT, T_API)
VALUES (201, 1, '1', 'O', 'G41000001', 'S'), (202, 2, '1', 'O', 'B41000002', 'N'),
       (203, 3, '2', NULL, 'G11000003', NULL), (204, 4, '1', 'O', 'B41000004', 'N');

-- Producers: inserted out of key order; one of request 1 has no postal code, province nor
-- municipality, one of request 2 a postal code of four digits.
INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, T_NOMBRE,
    T_APE1, T_APE2, T_DOMICILIO, C_PROVINCIA, C_MUNICIPIO, T_CODPOS, T_TELEFONO, T_FAX, L_ROTACION)
VALUES
    (1, 12, 'F', '22222222J', 'Luis', 'Álvarez', 'Mora', 'C/ Baja 2', 41, 905, '41002', NULL, NULL, 1),
    (1, 11, 'J', 'B41111111', 'Agrícola Norvia SL', NULL, NULL, 'Camino Real 1', 11, 850, '11001',
     '600000000', '956000000', 0),
    (1, 13, 'F', '33333333P', 'Zoe', 'Abad', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
    (2, 9, 'F', '44444444A', 'Ana', 'Ruiz', NULL, 'C/ Sol 3', 41, 912, '4101', NULL, NULL, 0),
    (2, 5, 'J', 'B55555555', 'Olivares SA', NULL, NULL, 'Ctra. Norte km 2', 41, 905, '41003', NULL,
     NULL, 0),
    (3, 31, 'F', '55555555K', 'Pedro', 'Sanz', NULL, 'C/ Mar 1', 11, 850, '11002', NULL, NULL, 1);

-- Technical services: hired persons with a NIF and a firm without one.
INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, T_DNINIF_ST, T_NOMBRE_ST,
    T_APELLIDO1_ST, T_CIFNIF, T_RAZONSOCIAL, DIRECTOR) VALUES
    (1, 7, 'C', '12345678Z', 'Eva', 'Gil', NULL, NULL, 1),
    (1, 8, 'E', NULL, NULL, NULL, 'B99999999', 'Asesores SL', 0),
    (2, 9, 'P', '87654321X', 'Luz', 'Rey', NULL, NULL, 1);
INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (1, 3, 'UHC Norte'), (1, 4, 'UHC Sur');
INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) VALUES
    (1, 23, '120', 1500), (1, 10, '300', 800), (2, 23, '120', 10);

-- Agricultural parcels. Request 1: the olive parcel has the lowest key; the second greenhouse
-- parcel's producer, service and UHC are gone and its surface is Null.
INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, CI_EXPLOTACION,
    C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, C_NORDENCE, C_IDPARCELA,
    TIPO_SUPERFICIE, C_VARIEDAD, C_CICLO1, C_VARCICLO1, C_CICLO2, C_VARCICLO2, C_CICLO3,
    C_VARCICLO3, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD, CI_SERTEC, CI_UHC) VALUES
    (1, 23, '120', 21, 41, 905, 1, 15, '3', '0', '1', 'A', 'R', 7, 1, 7, 2, 8, NULL, NULL,
     12, 12.5, 'HAS.', 7, 3),
    (1, 23, '120', 22, 11, 850, 2, 7, '1', NULL, '2', 'B', 'S', 8, NULL, NULL, NULL, NULL, NULL,
     NULL, 99, NULL, 'M2.', 98, 97),
    (1, 10, '300', 20, 29, 803, 4, 8, '2', '1', '3', 'C', NULL, 4, NULL, NULL, NULL, NULL, NULL, NULL,
     11, 5000, 'M2.', 8, NULL),
    (2, 23, '120', 40, 41, 912, 9, 1, '1', NULL, '1', 'D', 'R', 7, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 0.25, 'HAS.', 9, NULL);

-- Parcels of the grouping of request 3: one whose producer is not stored, one without surface.
INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO,
    C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR, CI_UHC, CI_UNIAGRO) VALUES
    (3, 32, 41, 905, 1, 2, NULL, 300, 'M2.', 31, NULL, NULL),
    (3, 31, 11, 850, 4, 8, '2', 12.5, 'HAS.', 99, NULL, NULL),
    (3, 33, 41, 912, 5, 9, '1', NULL, 'HAS.', 31, NULL, NULL);
