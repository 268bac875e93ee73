select session_user "USER" from dual
