#pragma once
// The string table: user-visible texts under numeric ids.
#include <QString>

// Text of string id, or an empty string when the table has no such id.
QString LoadString(int id);

// String ids the program uses by name.
enum StringId : int {
  IDR_MAINFRAME = 128,
  IDS_USER_FILE = 61204,
  IDS_LABEL_USER = 61205,
  IDS_LABEL_PASSWORD = 61206,
  IDS_CHOOSE_USER = 61207,
  IDS_WRONG_PASSWORD = 61208,
  IDS_EMPTY_USER = 61209,
  IDS_EMPTY_PASSWORD = 61210,
  IDS_USER_EXISTS = 61211,
  IDS_REVIEW_FILE = 61235,
  AFX_IDP_PARSE_INT = 61712,
  AFX_IDP_PARSE_INT_RANGE = 61714,
};
