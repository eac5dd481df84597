#include "ServerUsers.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <vector>

#include "DatabaseFile.h"
#include "FbDatabase.h"
#include "SqlText.h"

namespace zv::data {
namespace {

std::string Quoted(const std::string& text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  return out + quote;
}

std::string Identifier(const std::string& name) {
  return Quoted(name, '"');
}

// The names of the schema's own objects of one kind (no system objects).
std::vector<std::string> Names(fb::Attachment& db, const std::string& sql) {
  fb::Dataset query(db, sql);
  query.Open();
  std::vector<std::string> names;
  for (; !query.Eof(); query.Next()) names.push_back(query.FieldByName("NAME").AsString());
  return names;
}

void Run(fb::Attachment& db, const std::string& sql) {
  fb::Dataset statement(db, sql);
  statement.ExecSQL();
}

// Runs one statement of metadata in a transaction of its own, as the engine wants it committed
// before the next one refers to it.
void RunCommitted(fb::Attachment& db, const std::string& sql) {
  Run(db, sql);
  db.Commit();
  db.StartTransaction();
}

// What comes before a statement's own text: blanks and the script's comments.
constexpr const char* kLeadingComments = R"(^\s*(?:(?:--[^\n]*\n|/\*[\s\S]*?\*/)\s*)*)";

// The name a schema statement creates a procedure with, or "" for any other statement.
std::string CreatedProcedure(const std::string& statement) {
  static const std::regex create(std::string(kLeadingComments) + R"(CREATE\s+PROCEDURE\s+(\w+))",
                                 std::regex::icase);
  std::smatch match;
  return std::regex_search(statement, match, create) ? match[1].str() : "";
}

bool IsGrant(const std::string& statement) {
  static const std::regex grant(std::string(kLeadingComments) + R"(GRANT\s)", std::regex::icase);
  return std::regex_search(statement, grant);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Brings a database made by an older schema up to date: the procedures it lacks are created
// and the schema's grants to procedures given again.
void UpgradeSchema(fb::Attachment& db) {
  const std::vector<std::string> present =
      Names(db,
            "SELECT TRIM(RDB$PROCEDURE_NAME) AS NAME FROM RDB$PROCEDURES "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
  const std::vector<std::string> script = fb::SplitScript(SchemaScript());
  for (const std::string& statement : script) {
    const std::string procedure = Upper(CreatedProcedure(statement));
    if (!procedure.empty() && std::find(present.begin(), present.end(), procedure) == present.end())
      RunCommitted(db, statement);
  }
  for (const std::string& statement : script)
    if (IsGrant(statement)) RunCommitted(db, statement);
}

}  // namespace

void SetServerUser(const std::string& database, const AdminLogin& admin, const std::string& user,
                   const std::string& password) {
  fb::Attachment db;
  db.Attach(database, admin.user, admin.password, true);
  db.StartTransaction();
  Run(db, "CREATE OR ALTER USER " + Identifier(user) + " PASSWORD " + Quoted(password, '\'') +
              " USING PLUGIN Srp");
  db.Commit();
  db.Detach();
}

void GrantHostRights(const std::string& database, const AdminLogin& admin,
                     const std::string& user) {
  fb::Attachment db;
  db.Attach(database, admin.user, admin.password, true);
  db.StartTransaction();
  UpgradeSchema(db);
  const std::string to = " TO " + Identifier(user);
  for (const std::string& table :
       Names(db,
             "SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"))
    Run(db, "GRANT SELECT, INSERT, UPDATE, DELETE ON " + Identifier(table) + to);
  // New codes come only from the procedures that own the generators: a user moving one
  // (GEN_ID(..., -5)) would make later saves collide.  Older set-ups granted it: taken back.
  for (const std::string& generator :
       Names(db,
             "SELECT TRIM(RDB$GENERATOR_NAME) AS NAME FROM RDB$GENERATORS "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
    Run(db, "REVOKE USAGE ON SEQUENCE " + Identifier(generator) + " FROM " + Identifier(user));
  for (const std::string& procedure :
       Names(db,
             "SELECT TRIM(RDB$PROCEDURE_NAME) AS NAME FROM RDB$PROCEDURES "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
    Run(db, "GRANT EXECUTE ON PROCEDURE " + Identifier(procedure) + to);
  db.Commit();
  db.Detach();
}

}  // namespace zv::data
