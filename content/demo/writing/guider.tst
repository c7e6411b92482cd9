写作要点一 文章结构
Writing Tips - Topic Sentences
