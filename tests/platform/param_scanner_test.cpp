/*
 * Runs the parameter scanner over a table of statements. Each case gives the SQL as written, the
 * text expected with $1, $2 and so on in place of the named parameters, and the names in the order
 * of those numbers. No database is needed: only the rewriting is compared.
 */
#include "platform/db/param_scanner.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    const char* sql;
    const char* text;
    // The name at index 0 belongs to $1, the next to $2; a repeated name is listed once, in its
    // first spelling.
    QStringList names;
};

class ParamScanner : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ParamScanner, RewritesNamedParametersAndLeavesEverythingElse) {
    const ScanCase& c = GetParam();
    const auto scanned = db::scanParameters(QString::fromUtf8(c.sql));
    EXPECT_EQ(scanned.text, QString::fromUtf8(c.text));
    EXPECT_EQ(scanned.names, c.names);
}

// Three spellings of one name share $1. Quoted text, comments and dollar-quoted bodies are copied
// unchanged, as are casts (::), assignments (:=) and array slices such as [1:2] and [:lo]. An
// unterminated quote runs to the end of the text. In an E'' string a backslash escapes the next
// character: E'it\'s :no' is one literal, while in e'a\\' the second backslash is used up and the
// quote closes, so :yes after it becomes $1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamScanner,
    ::testing::Values(
        ScanCase{"select * from t where a = :a", "select * from t where a = $1", {"a"}},
        ScanCase{"where a = :Linha and b = :LINHA or c = :linha",
                 "where a = $1 and b = $1 or c = $1",
                 {"Linha"}},
        ScanCase{"values (:CHAVE , :DADOS)", "values ($1 , $2)", {"CHAVE", "DADOS"}},
        ScanCase{"where k = :1", "where k = $1", {"1"}},
        ScanCase{"select ':no' from dual where x = :yes",
                 "select ':no' from dual where x = $1",
                 {"yes"}},
        ScanCase{"select 'it''s :no' , :yes", "select 'it''s :no' , $1", {"yes"}},
        ScanCase{"select \"Col:no\" from t", "select \"Col:no\" from t", {}},
        ScanCase{"select 1 -- :no here\n, :yes", "select 1 -- :no here\n, $1", {"yes"}},
        ScanCase{"select /* :no\n :no */ :yes", "select /* :no\n :no */ $1", {"yes"}},
        ScanCase{"/*PRG# 4902*/ select :a", "/*PRG# 4902*/ select $1", {"a"}},
        ScanCase{"select x::date, :d::timestamp", "select x::date, $1::timestamp", {"d"}},
        ScanCase{"do $$ begin v := :x; end $$", "do $$ begin v := :x; end $$", {}},
        ScanCase{"begin v := 1; end", "begin v := 1; end", {}},
        ScanCase{"select $tag$ :no $tag$, :yes", "select $tag$ :no $tag$, $1", {"yes"}},
        ScanCase{"select to_char(d, 'hh24:mi') from t where id = :id",
                 "select to_char(d, 'hh24:mi') from t where id = $1",
                 {"id"}},
        ScanCase{"select 'unterminated :no", "select 'unterminated :no", {}},
        ScanCase{"select :", "select :", {}},
        ScanCase{"select a[1:2], b[:lo] from t where c = :c",
                 "select a[1:2], b[:lo] from t where c = $1",
                 {"c"}},
        ScanCase{"select E'it\\'s :no' , :yes", "select E'it\\'s :no' , $1", {"yes"}},
        ScanCase{"select e'a\\\\' , :yes", "select e'a\\\\' , $1", {"yes"}},
        ScanCase{"select CASE'x' , :yes", "select CASE'x' , $1", {"yes"}}));

} // namespace
