object Form2: TForm2
  Caption = 'Mal'#225' '#269'ást'
  object Label1: TLabel
    Caption = 'it''s' +
      ' fine'
    AutoSize = False
  end
end
