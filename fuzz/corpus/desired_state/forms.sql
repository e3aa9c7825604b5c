grant update ("A", b) on t to role r with grant option granted by user "Anna";
/* x */ GRANT DEFAULT R TO U;
GRANT ALTER ANY CHARACTER SET TO PUBLIC;
