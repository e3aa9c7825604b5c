select * from t where id = :id and name = ':not' -- :c
/* :d */ and x = ? and "q:e" = :Id and :a$1 = :_b