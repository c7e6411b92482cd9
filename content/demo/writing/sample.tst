范文一 我的大学生活
Model Essay 2 Online Shopping
