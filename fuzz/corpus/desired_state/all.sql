-- Database: alias A (/var/lib/grantgrid/a.fdb)
-- Server version: 3.0.11
-- Grantees: every grantee of the database
-- Not written: what an owner holds on its objects from itself (it comes with the objects),
-- and grants on system objects
-- Written by SYSDBA at 2027-01-01T00:00:00Z
-- Run it as an administrator: GRANTED BY names each grantor.

-- Grantee: USER "ALICE"
GRANT SELECT ON "T" TO USER "ALICE" WITH GRANT OPTION GRANTED BY "SYSDBA";

-- Grantee: USER "JOHN"
GRANT UPDATE ("C") ON "T" TO USER "JOHN" GRANTED BY "SYSDBA";
GRANT INSERT ON "U" TO USER "JOHN" GRANTED BY "SYSDBA";
GRANT USAGE ON SEQUENCE "S" TO USER "JOHN" WITH GRANT OPTION GRANTED BY "SYSDBA";
GRANT "R_SALES" TO USER "JOHN" GRANTED BY "SYSDBA";
GRANT CREATE TABLE TO USER "JOHN" GRANTED BY "SYSDBA";

COMMIT;
